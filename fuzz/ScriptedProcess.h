// The console and the process around the program, scripted for the fuzz targets. Linked in
// place of the platform's own, it runs the program's logic unchanged and lets the harness see
// what the logic did, where the real ones would have ended the process.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What EndProcess throws instead of ending the process.
struct ProcessEnded {
    int Status;
};

// Starts a run with these arguments (argv[1..]: empty words never count, as on the platform)
// and these bytes on standard input, delivered at most chunkSize at a time. Everything of the
// previous run is forgotten.
void StartScriptedRun(const std::vector<std::string>& arguments, std::string input, std::size_t chunkSize);

// Everything written to standard output in this run.
const std::string& ScriptedOutput();

// The indexes passed to ConcealProgramArgument in this run, in order.
const std::vector<std::size_t>& ConcealedArguments();

// Whether ForgetProgramArguments ran in this run.
bool ArgumentsForgotten();
