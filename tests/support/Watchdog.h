// A time limit for each step of a test that could hang it: a run of kelvorn, or a pass inside
// the test program. Without one, a hang shows only as the test runner's own time-out, which
// names no case and no cause.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// How long one step may take before it counts as hung: a minute natively, four where it runs
// slowly (under an emulator, Wine, a wrapper such as valgrind, or a sanitizer). Generous,
// since it only has to end what would never end, and short of the test runner's own limit.
// Each system's RunProgram.cpp knows which applies.
std::chrono::seconds StepTimeLimit(bool wrapped = false);

// The full name of the test that runs now (Suite.Name/Parameter), or "(no test)".
std::string CurrentTestName();

// Calls onExpiry, on a thread of its own, when the limit passes while it still lives.
class Watchdog {
public:
    Watchdog(std::chrono::milliseconds limit, std::function<void()> onExpiry);
    // For a step inside the test program, which nothing can stop from outside: on expiry it
    // prints the test's name, the step and the limit on standard error and aborts the program.
    explicit Watchdog(const std::string& step, std::chrono::milliseconds limit = StepTimeLimit());
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool Expired() const;

private:
    mutable std::mutex Lock;
    std::condition_variable Ended;
    bool StepEnded = false;
    bool LimitPassed = false;
    std::thread Watcher;
};
