// The console on Windows: the standard handles through ReadFile and WriteFile, bytes as they are.
//
// ReadFile and WriteFile pass bytes through untouched: no CR LF translation and no code-page
// conversion, which the C run-time's text mode and WriteConsoleW would each bring in.
#include "platform/Console.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/AnswerReader.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Text.h"

namespace {

constexpr std::size_t OutputBufferSize = 4096;
// Older consoles refuse a single write of more than about 64 KiB.
constexpr std::size_t LargestWrite = 32768;

[[noreturn]] void RaiseInOutError(DWORD code) {
    throw Exception(FormatText(Messages::InOutError, static_cast<std::int64_t>(code)));
}

bool IsConsoleHandle(HANDLE handle) {
    DWORD mode = 0;
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

class ConsoleOutput {
public:
    void Write(std::string_view text) {
        Pending.append(text);
        if (Terminal || Pending.size() >= OutputBufferSize) Deliver();
    }

    void Flush() {
        if (Terminal) Deliver();
    }

    // Text that cannot be delivered is dropped, so a broken output reports once per write
    // and the way out does not try it again.
    void Deliver() {
        std::size_t done = 0;
        while (done < Pending.size()) {
            const auto chunk = static_cast<DWORD>(std::min(Pending.size() - done, LargestWrite));
            DWORD written = 0;
            DWORD code = ERROR_SUCCESS;
            if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), Pending.data() + done, chunk, &written, nullptr)) {
                code = GetLastError();
            } else if (written == 0) {
                code = ERROR_WRITE_FAULT;
            }
            if (code != ERROR_SUCCESS) {
                Pending.clear();
                RaiseInOutError(code);
            }
            done += written;
        }
        Pending.clear();
    }

private:
    const bool Terminal = IsConsoleHandle(GetStdHandle(STD_OUTPUT_HANDLE));
    std::string Pending;
};

ConsoleOutput& Output() {
    static ConsoleOutput output;
    return output;
}

std::size_t ReadStandardInput(char* buffer, std::size_t size) {
    DWORD count = 0;
    if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(size), &count, nullptr)) {
        return count;
    }
    const DWORD code = GetLastError();
    // The writing end of a pipe has gone: that is the end of input, not a failure.
    if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;
    RaiseInOutError(code);
}

AnswerReader& Input() {
    // Enter reaches a Windows program as CR LF; an LF alone belongs to the answer.
    static AnswerReader input(ReadStandardInput, LineEndRule::CarriageReturn);
    return input;
}

}  // namespace

void WriteConsoleBytes(std::string_view text) { Output().Write(text); }

void WriteConsoleLine(std::string_view text) {
    Output().Write(text);
    Output().Write("\r\n");
}

void FlushConsole() { Output().Flush(); }

bool CloseConsole() noexcept {
    try {
        Output().Deliver();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

ConsoleAnswer ReadConsoleLine() {
    ConsoleAnswer answer;
    answer.Text = Input().ReadAnswer(answer.InputEnded);
    return answer;
}
