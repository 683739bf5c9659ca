// The process on Windows: no dialog boxes, and the arguments split from the command line.
#include "platform/NativeProcess.h"

#include <windows.h>

#include "platform/CommandLine.h"

void PrepareProcess() {
    // A console program reports on the console: no box for a missing disk, a failed load or
    // a crash may wait for a click that nobody gives.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

// The C run-time's argv follows other quoting rules (a backslash escapes a quote there), so
// the arguments come from the command line itself.
std::vector<std::string> NativeArguments(int, char**) { return SplitCommandLine(GetCommandLineA()); }

// The ANSI command line is bytes in the ANSI code page.
bool NativeArgumentsAreCharacters() { return false; }

// Not done on Windows yet. There the command line that other processes may read is the UTF-16
// one in the process's parameter block (GetCommandLineW), with the ANSI copy that
// GetCommandLineA hands out beside it; blanking a word needs its place in both.
void ConcealNativeArgument(std::size_t) {}
