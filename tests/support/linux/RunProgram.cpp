// Running the program to its end on Linux, through the one launcher.
#include "support/RunProgram.h"

#include "support/linux/RunningKelvorn.h"

std::string Enter() { return "\n"; }

std::string NullDevice() { return "/dev/null"; }

std::filesystem::path BuiltProgram() { return KELVORN_EXE; }

// No limit of its own: the test's time limit ends a run that never ends.
RunResult RunKelvorn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                     const RunOptions& options) {
    RunningKelvorn kelvorn(arguments, folder, options);
    return kelvorn.Finish(std::chrono::hours(24));
}
