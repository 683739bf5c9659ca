// The standard streams on Windows: the standard handles through ReadFile and WriteFile.
//
// ReadFile and WriteFile pass bytes through untouched: no CR LF translation and no code-page
// conversion, which the C run-time's text mode and WriteConsoleW would each bring in.
#include "platform/StandardStreams.h"

#include <windows.h>

#include <algorithm>

#include "platform/SystemError.h"

namespace {

// Older consoles refuse a single write of more than about 64 KiB.
constexpr std::size_t LargestWrite = 32768;

}  // namespace

bool StandardOutputIsTerminal() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetFileType(output) == FILE_TYPE_CHAR && GetConsoleMode(output, &mode) != 0;
}

std::size_t WriteStandardOutput(const char* bytes, std::size_t count) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min(count, LargestWrite));
    if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, chunk, &written, nullptr)) {
        RaiseLastError(SystemFailure::InOutError);
    }
    if (written == 0) RaiseSystemError(SystemFailure::InOutError, ERROR_WRITE_FAULT);
    return written;
}

std::size_t ReadStandardInput(char* buffer, std::size_t size) {
    DWORD count = 0;
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
    if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, wanted, &count, nullptr)) return count;
    const DWORD code = GetLastError();
    // The writing end of a pipe has gone: that is the end of input, not a failure.
    if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;
    RaiseSystemError(SystemFailure::InOutError, static_cast<long>(code));
}

// The command processor moves to a new line before its next prompt.
bool TerminalRunEndsOnNewLine() { return false; }

// Enter reaches a Windows program as CR LF; an LF alone belongs to the answer.
LineEndRule ConsoleLineEndRule() { return LineEndRule::CarriageReturn; }
