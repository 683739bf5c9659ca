// The standard streams on Windows. A console takes and gives characters: text goes out with
// WriteConsoleW and answers come in with ReadConsoleW, so every name and key arrives as the
// user sees it, whatever the console's code pages. A file or a pipe takes and gives bytes
// through WriteFile and ReadFile, untouched: no CR LF translation, no code-page conversion.
#include "platform/StandardStreams.h"

#include <windows.h>

#include <algorithm>

#include "platform/SystemError.h"
#include "platform/Wipe.h"
#include "platform/win32/ExplorerStart.h"
#include "platform/win32/SystemPath.h"
#include "platform/win32/WideText.h"

namespace {

// Older consoles refuse a single write of more than about 64 KiB.
constexpr std::size_t LargestWrite = 32768;
constexpr std::size_t LargestConsoleWrite = 8192;  // UTF-16 units
constexpr unsigned FixedTextCodePage = 932;

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

bool IsConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// The fixed texts are cp932, each converted on its own; a byte without a character there
// shows as the code page's replacement, as it is text only.
std::wstring FixedTextCharacters(std::string_view text) {
    std::wstring units(text.size(), L'\0');
    const int length = MultiByteToWideChar(FixedTextCodePage, 0, text.data(), static_cast<int>(text.size()),
                                           units.data(), static_cast<int>(units.size()));
    units.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return units;
}

// ReadConsoleW in the UTF-8 that the answer reader splits: a character typed arrives as its
// bytes, U+001A as the byte 0x1A that ends input, Enter as CR LF. A high surrogate at the end
// of one read waits for its low half in the next. The wide buffer may hold a key and is wiped.
class ConsoleCharacterInput {
public:
    ~ConsoleCharacterInput() { WipeBytes(Units, sizeof Units); }

    // size must hold three bytes at least.
    std::size_t Read(char* buffer, std::size_t size) {
        for (;;) {
            const std::size_t room = std::min(size / 3, std::size(Units)) - Held;
            const std::size_t got = ReadUnits(Units + Held, room);
            const std::size_t count = Held + got;
            Held = got != 0 && IsHighSurrogate(Units[count - 1]) ? 1 : 0;
            std::string bytes = Utf8FromWide(std::wstring_view(Units, count - Held));
            std::copy(bytes.begin(), bytes.end(), buffer);
            const std::size_t produced = bytes.size();
            WipeString(bytes);
            if (Held != 0) Units[0] = Units[count - 1];
            WipeBytes(Units + Held, (std::size(Units) - Held) * sizeof(wchar_t));
            // A read that was only the first half of a pair gives nothing yet.
            if (produced != 0 || got == 0) return produced;
        }
    }

private:
    // 0 at the end of input. Ctrl-C cuts a read short with nothing in it: input goes on.
    static std::size_t ReadUnits(wchar_t* units, std::size_t room) {
        for (;;) {
            DWORD got = 0;
            SetLastError(ERROR_SUCCESS);
            const BOOL read =
                ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), units, static_cast<DWORD>(room), &got, nullptr);
            const DWORD code = GetLastError();
            if (got == 0 && code == ERROR_OPERATION_ABORTED) continue;
            if (!read) RaiseSystemError(SystemFailure::InOutError, static_cast<long>(code));
            return got;
        }
    }

    wchar_t Units[1024];
    std::size_t Held = 0;
};

}  // namespace

bool StandardOutputIsTerminal() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetFileType(output) == FILE_TYPE_CHAR && GetConsoleMode(output, &mode) != 0;
}

bool StandardOutputTakesCharacters() { return IsConsole(STD_OUTPUT_HANDLE); }

// Pieces of at most LargestConsoleWrite units, never ending between the halves of a pair.
void WriteStandardCharacters(std::string_view text, bool isName) {
    const std::wstring units = isName ? NameCharacters(text) : FixedTextCharacters(text);
    for (std::size_t done = 0; done < units.size();) {
        const std::size_t piece = WholeCharactersPiece(std::wstring_view(units).substr(done), LargestConsoleWrite);
        DWORD written = 0;
        if (!WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), units.data() + done, static_cast<DWORD>(piece),
                           &written, nullptr)) {
            RaiseLastError(SystemFailure::InOutError);
        }
        if (written == 0) RaiseSystemError(SystemFailure::InOutError, ERROR_WRITE_FAULT);
        done += written;
    }
}

std::string StandardOutputNameBytes(std::string_view name) { return NameAnsiBytes(name); }

std::size_t WriteStandardOutput(const char* bytes, std::size_t count) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min(count, LargestWrite));
    if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, chunk, &written, nullptr)) {
        RaiseLastError(SystemFailure::InOutError);
    }
    if (written == 0) RaiseSystemError(SystemFailure::InOutError, ERROR_WRITE_FAULT);
    return written;
}

bool StandardInputGivesCharacters() { return IsConsole(STD_INPUT_HANDLE); }

std::size_t ReadStandardInput(char* buffer, std::size_t size) {
    if (StandardInputGivesCharacters()) {
        static ConsoleCharacterInput console;
        return console.Read(buffer, size);
    }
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

bool RunKeepsWindowOpen() { return StartedFromExplorer(); }
