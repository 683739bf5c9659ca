// The process around the program: its start, its arguments and its end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Prepares the process as a console program, before anything else runs: raw console
// bytes, broken pipes and file-size limits reported as failures instead of signals, and no
// core dump, which would put whatever key the process holds on disk. Records the program's
// arguments.
void StartProcess(int argc, char** argv);

// The arguments after the program's own name, in order; empty words never count.
const std::vector<std::string>& ProgramArguments();

// Whether the arguments hold characters, in UTF-8, rather than the bytes given.
bool ProgramArgumentsAreCharacters();

// Blanks argument index (counted as in ProgramArguments) where the system shows the
// process's command line to other users of the machine. ProgramArguments keeps its copy.
void ConcealProgramArgument(std::size_t index);

// Wipes the recorded arguments, which may hold a key; ProgramArguments is empty from here
// on. The end of the process does the same.
void ForgetProgramArguments();

// Ends the process with status, after delivering all console text; when that final
// delivery fails the status is 1. Static objects are destroyed on the way.
[[noreturn]] void EndProcess(int status);
