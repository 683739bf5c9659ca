// The process on Windows: no dialog boxes, and the arguments split from the command line.
#include "platform/NativeProcess.h"

#include <windows.h>

#include <cstring>

#include "platform/CommandLine.h"
#include "platform/Wipe.h"
#include "platform/win32/WideText.h"

void PrepareProcess() {
    // A console program reports on the console: no box for a missing disk, a failed load or
    // a crash may wait for a click that nobody gives.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

// The C run-time's argv follows other quoting rules (a backslash escapes a quote there), so
// the arguments come from the command line itself: the Unicode one, since the ANSI copy has
// already put '?' or a look-alike letter for every character outside the ANSI code page. Its
// UTF-8 splits by the same rules, as separators and quotes are ASCII and every byte of a
// longer character is above them. The UTF-8 copy may hold a key and is wiped, and so are the
// words of the run-time's argv, which it made from the ANSI line before main() and keeps on its
// heap to the end: a key among them is the very bytes the job uses.
std::vector<std::string> NativeArguments(int argc, char** argv) {
    std::string line = Utf8FromWide(GetCommandLineW());
    std::vector<std::string> words = SplitCommandLine(line);
    WipeString(line);
    for (int i = 1; i < argc; ++i) WipeBytes(argv[i], std::strlen(argv[i]));
    return words;
}

// The arguments come from the Unicode command line, as characters in UTF-8.
bool NativeArgumentsAreCharacters() { return true; }

// Not done on Windows yet. There the command line that other processes may read is the UTF-16
// one in the process's parameter block (GetCommandLineW), with the ANSI copy that
// GetCommandLineA hands out beside it; blanking a word needs its place in both.
void ConcealNativeArgument(std::size_t) {}
