// A kelvorn started in the background, for tests that act while it runs: answer its prompts,
// look at it through /proc, change its files under it, or run it under another program.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/RunProgram.h"

struct LaunchOptions {
    std::vector<std::string> Wrapper;      // a program and its arguments that run kelvorn (valgrind)
    std::vector<std::string> Environment;  // NAME=value, added to the test's own environment
    bool CloseInput = false;               // standard input closed, as by <&-
    bool CloseOutput = false;              // standard output closed, as by >&-
    bool AsOtherUser = false;              // run as user and group 65534 when the test is root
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

    // Ends standard input, reads standard output to its end and waits for the exit. A kelvorn
    // that has not ended within the limit is killed, which gives the status -1.
    RunResult Finish(std::chrono::seconds limit = std::chrono::seconds(60));

    std::string Output;

private:
    bool ReadSome(std::chrono::steady_clock::time_point deadline);

    pid_t Child = -1;
    int Input = -1;
    int OutputPipe = -1;
    bool Ended = false;
};
