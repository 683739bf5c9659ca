// The console: standard output written as raw bytes, standard input read one answer at a time.
#pragma once

#include <string>
#include <string_view>

#include "platform/ConsoleMessage.h"

// Appends text to standard output exactly as given (the caller forms every CR LF).
// On a terminal it is delivered at once; into a file or a pipe it may wait until the
// buffer fills or CloseConsole. A failed write raises "I/O エラー (%d)".
void WriteConsoleBytes(std::string_view text);

// The text followed by CR LF.
void WriteConsoleLine(std::string_view text);

// A text with names in it, followed by CR LF. Each name is written in the form the system
// gives names on the console (on a Windows console, its characters).
void WriteConsoleLine(const ConsoleMessage& text);

// Delivers what is waiting when standard output is a terminal; into a file or a pipe
// the text waits for a full buffer or the end of the run, as everywhere else.
void FlushConsole();

// Delivers all text written so far. Called on every way out; false when that failed. Where
// the system wants it (TerminalRunEndsOnNewLine), a run that leaves the cursor of a terminal
// inside a line (after the bar, or after an answer ended by the end of input) ends it first.
// A console window that closes with the run (RunKeepsWindowOpen) waits for Enter first.
bool CloseConsole() noexcept;

struct ConsoleAnswer {
    std::string Text;  // the answer's bytes, without its line end
    bool InputEnded;   // standard input has ended for good at or before this answer
    bool Characters = false;  // Text holds characters in UTF-8 (a console read as characters), not bytes
};

// Reads one answer from standard input. After the end of input or a 0x1A byte every
// answer is empty. A failed read raises "I/O エラー (%d)".
ConsoleAnswer ReadConsoleLine();
