// The console's text: standard output buffered unless it is a terminal, and standard input
// split into answers, over the standard streams that each system supplies.
#include "platform/Console.h"

#include <string>

#include "platform/AnswerReader.h"
#include "platform/Exception.h"
#include "platform/StandardStreams.h"
#include "platform/Wipe.h"

namespace {

constexpr std::size_t OutputBufferSize = 4096;

constexpr char CloseWindowPrompt[] = "Press Enter to close this window.";

class ConsoleOutput {
public:
    void Write(std::string_view text, bool isName = false) {
        if (text.empty()) return;
        AtLineStart = text.back() == '\n';
        if (Characters) {
            WriteStandardCharacters(text, isName);
            return;
        }
        Pending.append(isName ? StandardOutputNameBytes(text) : std::string(text));
        if (Terminal || Pending.size() >= OutputBufferSize) Deliver();
    }

    void Write(const ConsoleMessage& text) {
        for (const ConsoleMessage::Part& part : text.Parts()) Write(part.Text, part.IsName);
    }

    void Flush() {
        if (Terminal) Deliver();
    }

    // An answer ended by Enter leaves the cursor at the start of the next line, where the
    // terminal echoed it; one ended by the end of input leaves it where it was.
    void AnswerRead(bool endedByLineEnd) {
        if (endedByLineEnd) AtLineStart = true;
    }

    // The last delivery of the run. A terminal's next user, the shell's prompt, gets a line
    // of its own where the system expects that.
    void Close() {
        if (Terminal && !AtLineStart && TerminalRunEndsOnNewLine()) Write("\r\n");
        Deliver();
    }

    // The prompt before a window that closes with the run, on a line of its own.
    void AskToCloseWindow() {
        if (!AtLineStart) Write("\r\n");
        Write(CloseWindowPrompt);
    }

    // Text that cannot be delivered is dropped, so a broken output reports once per write
    // and the way out does not try it again.
    void Deliver() {
        try {
            for (std::size_t done = 0; done < Pending.size();) {
                done += WriteStandardOutput(Pending.data() + done, Pending.size() - done);
            }
        } catch (...) {
            Pending.clear();
            throw;
        }
        Pending.clear();
    }

private:
    const bool Terminal = StandardOutputIsTerminal();
    const bool Characters = StandardOutputTakesCharacters();
    bool AtLineStart = true;
    std::string Pending;
};

ConsoleOutput& Output() {
    static ConsoleOutput output;
    return output;
}

AnswerReader& Input() {
    static AnswerReader input(ReadStandardInput, ConsoleLineEndRule());
    return input;
}

// Whatever ends the wait, Enter, the end of input or a failed read, lets the window close:
// the exit status is the run's.
void WaitBeforeWindowCloses() noexcept {
    try {
        Output().AskToCloseWindow();
        bool ended = false;
        std::string answer = Input().ReadAnswer(ended);
        WipeString(answer);
    } catch (...) {
    }
}

}  // namespace

void WriteConsoleBytes(std::string_view text) { Output().Write(text); }

void WriteConsoleLine(std::string_view text) {
    Output().Write(text);
    Output().Write("\r\n");
}

void WriteConsoleLine(const ConsoleMessage& text) {
    Output().Write(text);
    Output().Write("\r\n");
}

void FlushConsole() { Output().Flush(); }

bool CloseConsole() noexcept {
    bool delivered = true;
    try {
        Output().Close();
    } catch (const Exception&) {
        delivered = false;
    }
    if (RunKeepsWindowOpen()) WaitBeforeWindowCloses();
    return delivered;
}

ConsoleAnswer ReadConsoleLine() {
    ConsoleAnswer answer;
    answer.Text = Input().ReadAnswer(answer.InputEnded);
    answer.Characters = StandardInputGivesCharacters();
    Output().AnswerRead(!answer.InputEnded);
    return answer;
}
