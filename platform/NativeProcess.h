// The process's part that each system supplies in its NativeProcess.cpp. Only
// platform/Process.cpp calls these.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Prepares the process as a console program, before anything else runs (see StartProcess).
void PrepareProcess();

// The arguments after the program's own name, in order, without empty words.
std::vector<std::string> NativeArguments(int argc, char** argv);

// Whether NativeArguments gives characters, in UTF-8, rather than the bytes given.
bool NativeArgumentsAreCharacters();

// Blanks argument index (counted as in NativeArguments) where other users of the machine
// see the process's command line.
void ConcealNativeArgument(std::size_t index);
