// The process on Windows: arguments split from the command line, no dialog boxes, the way out.
#include "platform/Process.h"

#include <windows.h>

#include <cstdlib>

#include "platform/CommandLine.h"
#include "platform/Console.h"
#include "platform/Wipe.h"

namespace {

// The arguments as the program reads them; a key may be among them.
struct RecordedArguments {
    std::vector<std::string> Words;

    RecordedArguments() = default;
    ~RecordedArguments() { Forget(); }
    RecordedArguments(const RecordedArguments&) = delete;
    RecordedArguments& operator=(const RecordedArguments&) = delete;

    void Forget() {
        for (std::string& word : Words) WipeString(word);
        Words.clear();
    }
};

RecordedArguments& Arguments() {
    static RecordedArguments arguments;
    return arguments;
}

}  // namespace

void StartProcess(int, char**) {
    // A console program reports on the console: no box for a missing disk, a failed load or
    // a crash may wait for a click that nobody gives.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);

    // The C run-time's argv follows other quoting rules (a backslash escapes a quote there),
    // so the arguments come from the command line itself.
    Arguments().Words = SplitCommandLine(GetCommandLineA());
}

const std::vector<std::string>& ProgramArguments() { return Arguments().Words; }

// Not done on Windows yet. There the command line that other processes may read is the UTF-16
// one in the process's parameter block (GetCommandLineW), with the ANSI copy that
// GetCommandLineA hands out beside it; blanking a word needs its place in both.
void ConcealProgramArgument(std::size_t) {}

void ForgetProgramArguments() { Arguments().Forget(); }

void EndProcess(int status) {
    const bool delivered = CloseConsole();
    std::exit(delivered ? status : 1);
}
