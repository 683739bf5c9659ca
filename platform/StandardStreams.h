// The standard input and output beneath the console: the part of it that each system supplies
// in its StandardStreams.cpp. Only platform/Console.cpp calls these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/AnswerReader.h"

// Whether standard output is a terminal (a console window), where text is delivered at once.
bool StandardOutputIsTerminal();

// Whether standard output takes characters rather than bytes (a Windows console).
bool StandardOutputTakesCharacters();

// Writes all of text as characters, where StandardOutputTakesCharacters: a fixed text is read
// in the console's character set, a name as the program holds names. A failure raises
// "I/O エラー (%d)".
void WriteStandardCharacters(std::string_view text, bool isName);

// A name's bytes for standard output where it takes bytes.
std::string StandardOutputNameBytes(std::string_view name);

// Writes some of the count bytes, at least one, to standard output and returns how many.
// A failure raises "I/O エラー (%d)" with the system's error code.
std::size_t WriteStandardOutput(const char* bytes, std::size_t count);

// Whether standard input gives the UTF-8 of characters typed at a console rather than bytes.
bool StandardInputGivesCharacters();

// Reads up to size bytes from standard input; 0 at its end, which a broken pipe counts as.
// A failure raises "I/O エラー (%d)" with the system's error code.
std::size_t ReadStandardInput(char* buffer, std::size_t size);

// Whether a run that leaves the cursor inside a line of a terminal ends with a line end, so
// that the shell's prompt starts a line of its own.
bool TerminalRunEndsOnNewLine();

// How Enter reaches the program on this system.
LineEndRule ConsoleLineEndRule();

// Whether the console window closes with the run, unseen unless it waits: a window that
// Explorer opened for the program alone.
bool RunKeepsWindowOpen();
