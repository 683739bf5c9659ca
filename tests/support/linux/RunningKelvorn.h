// The one launcher of kelvorn on Linux. RunKelvorn runs it to its end; a RunningKelvorn is
// for tests that act while it runs: answer its prompts at a terminal, look at it through
// /proc, change its files under it, stop it midway, or run it under another program.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/RunProgram.h"
#include "support/Watchdog.h"

class RunningKelvorn {
public:
    RunningKelvorn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                   const RunOptions& options = {});
    ~RunningKelvorn();  // kills a kelvorn that is still running
    RunningKelvorn(const RunningKelvorn&) = delete;
    RunningKelvorn& operator=(const RunningKelvorn&) = delete;

    pid_t Pid() const { return Child; }

    // Writes bytes to its standard input (or types them at its terminal), which stays open.
    void Type(const std::string& bytes);

    // Reads standard output until what it printed so far ends with text; false after the
    // time limit. Output holds everything read.
    bool WaitForOutput(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(10));

    // What looks at a traced kelvorn while it is stopped: its process id and its stack
    // pointer, below which its stack holds only what calls that returned left there.
    using Inspection = std::function<void(pid_t process, std::uintptr_t stackPointer)>;

    // Stops a traced kelvorn where it is, inspects it and lets it go on.
    void Inspect(const Inspection& inspection);

    // Feeds the options' Input while reading standard output, ends standard input (a pipe;
    // at a terminal, Ctrl-D ends it), reads standard output to its end and waits for the
    // exit. A traced kelvorn is inspected by atExit at its very end, after its static objects
    // are destroyed, while its memory is still there. A kelvorn that has not ended within the
    // limit is killed, which fails the test, naming it and the command line, and gives the
    // status -1.
    RunResult Finish(std::chrono::seconds limit = StepTimeLimit(), const Inspection& atExit = {});

    std::string Output;

private:
    // Waits at most wait for output to read or room for the input still to feed, and moves
    // what it can either way.
    void Exchange(std::chrono::milliseconds wait);
    void EndInput();

    std::filesystem::path Folder;  // where it runs and the command line that started it, for
    std::string CommandLine;       // the report of a run that did not end
    pid_t Child = -1;
    int Input = -1;   // the pipe to standard input; at a terminal, keys go to its master
    int Screen = -1;  // standard output's pipe or terminal master
    bool AtTerminal = false;
    bool OutputOpen = true;
    std::string Feed;  // the options' Input
    std::size_t Fed = 0;
    bool Traced = false;
    bool Ended = false;
    int Status = 0;
};

// Whether a program of that name is on the search path (strace, valgrind).
bool Installed(const char* program);

// Reads a FIFO opened without blocking until it ends or has given limit bytes; gives up when
// nothing comes for ten seconds.
std::string ReadFifo(int fifo, std::size_t limit = std::string::npos);
