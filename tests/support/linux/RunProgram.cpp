// Running the program to its end on Linux, through the one launcher.
#include "support/RunProgram.h"

#include "support/Watchdog.h"
#include "support/linux/Emulator.h"
#include "support/linux/RunningKelvorn.h"

std::string Enter() { return "\n"; }

std::string NullDevice() { return "/dev/null"; }

std::filesystem::path BuiltProgram() { return KELVORN_EXE; }

// Four minutes instead of one when the run goes through a wrapper, when this test program was
// built with AddressSanitizer or ThreadSanitizer (the compiler's __SANITIZE_* macros), or when an
// emulator is configured.
std::chrono::seconds StepTimeLimit(bool wrapped) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr bool sanitized = true;
#else
    constexpr bool sanitized = false;
#endif
    return std::chrono::seconds(wrapped || sanitized || Emulated() ? 240 : 60);
}

RunResult RunKelvorn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                     const RunOptions& options) {
    // Only the options' wrapper is passed in here. Finish kills a run that exceeds the limit,
    // fails the test and reports status -1.
    RunningKelvorn kelvorn(arguments, folder, options);
    return kelvorn.Finish(StepTimeLimit(!options.Wrapper.empty()));
}
