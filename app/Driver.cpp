// The driver: banner, job parameters, file pass, timestamp, and the error report.
#include "app/Driver.h"

#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/JobParameters.h"
#include "app/Usage.h"
#include "fileops/CipherFile.h"
#include "fileops/TimeStamp.h"
#include "platform/Console.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Process.h"

namespace {

// The message exactly as raised, then CR LF, wherever the cursor stands: after a failure in
// the pass that is right behind the last star. A report that cannot be written still ends
// the run with status 1.
template <typename Text>
void ReportFailure(const Text& message) noexcept {
    try {
        WriteConsoleLine(message);
    } catch (...) {
    }
}

// Only as the first argument, and only spelt exactly so: in any other place these words keep
// their meaning as a mode word, a path or a key.
bool AsksForHelp(std::string_view word) { return word == "--help" || word == "-h" || word == "-?" || word == "/?"; }
bool AsksForVersion(std::string_view word) { return word == "--version"; }

int RunJob() noexcept {
    try {
        const std::vector<std::string>& arguments = ProgramArguments();
        const std::string_view first = arguments.empty() ? std::string_view() : arguments[0];
        if (AsksForHelp(first)) {
            ShowUsage();
            return 0;
        }
        if (AsksForVersion(first)) {
            ShowVersion();
            return 0;
        }
        if (arguments.empty()) ShowUsage();
        GatherJobParameters();
        CipherFile(Job.CipherMode, Job.PassKey, Job.InputFileName, Job.OutputFileName);
        if (Job.CopyTimeStamp) {
            SetFileTimeStamp(Job.OutputFileName, GetFileTimeStamp(Job.InputFileName));
        }
        // Nothing follows the bar: the star line stays without a line end (at a terminal the
        // console may end it on the way out, for the shell that comes next).
        return 0;
    } catch (const Exception& failure) {
        ReportFailure(failure.Text);
    } catch (const std::bad_alloc&) {
        ReportFailure(Messages::OutOfMemory.Bytes());
    } catch (const std::exception& failure) {
        ReportFailure(std::string_view(failure.what()));
    }
    return 1;
}

}  // namespace

void RunKelvorn(int argc, char** argv) {
    StartProcess(argc, argv);
    EndProcess(RunJob());
}
