// The watchdog's thread, and the name it gives a step that hung.
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

std::string CurrentTestName() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return test == nullptr ? "(no test)" : std::string(test->test_suite_name()) + "." + test->name();
}

// The thread starts last, because Watcher is declared after Lock, Ended and the flags. It waits up
// to limit for StepEnded, and the predicate covers a destructor that set it before the wait began.
// Only when the limit passes first is LimitPassed set. Lock is released before onExpiry so that
// Expired and the destructor are never blocked behind it.
Watchdog::Watchdog(std::chrono::milliseconds limit, std::function<void()> onExpiry)
    : Watcher([this, limit, onExpiry = std::move(onExpiry)] {
          std::unique_lock<std::mutex> hold(Lock);
          if (Ended.wait_for(hold, limit, [this] { return StepEnded; })) return;
          LimitPassed = true;
          hold.unlock();
          onExpiry();
      }) {}

Watchdog::Watchdog(const std::string& step, std::chrono::milliseconds limit)
    : Watchdog(limit, [name = CurrentTestName(), step, limit] {
          std::fprintf(stderr, "\n%s: %s did not end within %lld s; the test program is aborted\n", name.c_str(),
                       step.c_str(), static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(limit).count()));
          std::fflush(stderr);
          std::abort();
      }) {}

// StepEnded is set under the lock so the watcher's predicate sees it whether or not it is already
// waiting. join also waits out an onExpiry that is already running.
Watchdog::~Watchdog() {
    {
        const std::lock_guard<std::mutex> hold(Lock);
        StepEnded = true;
    }
    Ended.notify_one();
    Watcher.join();
}

bool Watchdog::Expired() const {
    const std::lock_guard<std::mutex> hold(Lock);
    return LimitPassed;
}
