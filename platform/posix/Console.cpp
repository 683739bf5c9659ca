// The console on POSIX: file descriptors 1 and 0, bytes as they are.
#include "platform/Console.h"

#include <cerrno>
#include <string>
#include <unistd.h>

#include "platform/AnswerReader.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Text.h"

namespace {

constexpr int StandardInput = 0;
constexpr int StandardOutput = 1;
constexpr std::size_t OutputBufferSize = 4096;

[[noreturn]] void RaiseInOutError(int code) {
    throw Exception(FormatText(Messages::InOutError, std::int64_t{code}));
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
            const ssize_t written = ::write(StandardOutput, Pending.data() + done, Pending.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                const int code = written < 0 ? errno : EIO;
                Pending.clear();
                RaiseInOutError(code);
            }
            done += static_cast<std::size_t>(written);
        }
        Pending.clear();
    }

private:
    const bool Terminal = ::isatty(StandardOutput) == 1;
    std::string Pending;
};

ConsoleOutput& Output() {
    static ConsoleOutput output;
    return output;
}

std::size_t ReadStandardInput(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(StandardInput, buffer, size);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) RaiseInOutError(errno);
    }
}

AnswerReader& Input() {
    // A terminal delivers Enter as LF, and text files here end their lines with LF.
    static AnswerReader input(ReadStandardInput, LineEndRule::CarriageReturnOrLineFeed);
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
