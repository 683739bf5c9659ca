// The standard streams on Linux: file descriptors 1 and 0, bytes as they are.
#include "platform/StandardStreams.h"

#include <cerrno>
#include <unistd.h>

#include "platform/SystemError.h"

namespace {

constexpr int StandardInput = 0;
constexpr int StandardOutput = 1;

}  // namespace

bool StandardOutputIsTerminal() { return ::isatty(StandardOutput) == 1; }

std::size_t WriteStandardOutput(const char* bytes, std::size_t count) {
    for (;;) {
        const ssize_t written = ::write(StandardOutput, bytes, count);
        if (written > 0) return static_cast<std::size_t>(written);
        if (written < 0 && errno == EINTR) continue;
        RaiseSystemError(SystemFailure::InOutError, written < 0 ? errno : EIO);
    }
}

// A terminal here takes bytes; names are written as the bytes they were given as.
bool StandardOutputTakesCharacters() { return false; }

void WriteStandardCharacters(std::string_view text, bool) {
    for (std::size_t done = 0; done < text.size();) done += WriteStandardOutput(text.data() + done, text.size() - done);
}

std::string StandardOutputNameBytes(std::string_view name) { return std::string(name); }

bool StandardInputGivesCharacters() { return false; }

std::size_t ReadStandardInput(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(StandardInput, buffer, size);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) RaiseLastError(SystemFailure::InOutError);
    }
}

// A shell here prints its prompt where the cursor stands, unlike a Windows command processor,
// which moves to a new line first.
bool TerminalRunEndsOnNewLine() { return true; }

// A terminal delivers Enter as LF, and text files here end their lines with LF.
LineEndRule ConsoleLineEndRule() { return LineEndRule::CarriageReturnOrLineFeed; }

// A terminal here stays when the program ends.
bool RunKeepsWindowOpen() { return false; }
