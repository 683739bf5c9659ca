// A kelvorn started in the background, for tests that act while it runs: answer its prompts,
// look at it through /proc, change its files under it, or run it under another program.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/RunProgram.h"

struct LaunchOptions {
    std::string Program = KELVORN_EXE;     // the program file to run
    std::vector<std::string> Wrapper;      // a program and its arguments that run it (valgrind)
    // NAME=value, added to the test's own environment after the locale variables are cleared
    std::vector<std::string> Environment = {ShiftJisLocale};
    bool CloseInput = false;               // standard input closed, as by <&-
    bool CloseOutput = false;              // standard output closed, as by >&-
    bool OutputToTerminal = false;         // standard output a terminal, so prompts show at once
    bool AsOtherUser = false;              // run as user and group 65534 when the test is root
    bool Traced = false;                   // traced by the test, which may stop it to look (Inspect)
};

class RunningKelvorn {
public:
    RunningKelvorn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                   const LaunchOptions& options = {});
    ~RunningKelvorn();  // kills a kelvorn that is still running
    RunningKelvorn(const RunningKelvorn&) = delete;
    RunningKelvorn& operator=(const RunningKelvorn&) = delete;

    pid_t Pid() const { return Child; }

    // Writes bytes to its standard input, which stays open.
    void Type(const std::string& bytes);

    // Reads standard output until what it printed so far ends with text; false after the
    // time limit. Output holds everything read.
    bool WaitForOutput(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(10));

    // What looks at a traced kelvorn while it is stopped: its process id and its stack
    // pointer, below which its stack holds only what calls that returned left there.
    using Inspection = std::function<void(pid_t process, std::uintptr_t stackPointer)>;

    // Stops a traced kelvorn where it is, inspects it and lets it go on.
    void Inspect(const Inspection& inspection);

    // Ends standard input, reads standard output to its end and waits for the exit. A traced
    // kelvorn is inspected by atExit at its very end, after its static objects are destroyed,
    // while its memory is still there. A kelvorn that has not ended within the limit is
    // killed, which gives the status -1.
    RunResult Finish(std::chrono::seconds limit = std::chrono::seconds(60), const Inspection& atExit = {});

    std::string Output;

private:
    bool ReadSome(std::chrono::steady_clock::time_point deadline);
    // Reads what standard output holds, waiting at most wait for it; false once it has ended.
    bool ReadAvailable(std::chrono::milliseconds wait);

    pid_t Child = -1;
    int Input = -1;
    int OutputPipe = -1;
    bool Traced = false;
    bool Ended = false;
    int Status = 0;
};
