// Runs at a real terminal, where Enter arrives as LF, every prompt must be on the screen
// before the program waits for its answer, and a run that leaves the cursor inside a line
// (after the star bar, or after a prompt answered by Ctrl-D) ends it, so that the shell's
// prompt starts on a line of its own.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "cli/Expected.h"
#include "support/RunProgram.h"
#include "support/linux/ProgramEnvironment.h"
#include "support/linux/Emulator.h"

using namespace Expected;

namespace {

class Terminal {
public:
    Terminal(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
        termios settings{};
        ::cfmakeraw(&settings);
        settings.c_lflag |= ICANON | ECHO;  // a user's line discipline, with the output unprocessed
        settings.c_iflag |= ICRNL;          // Enter, typed as CR, arrives as LF
        settings.c_cc[VEOF] = '\x04';       // Ctrl-D ends the input
        Child = ::forkpty(&Master, nullptr, &settings, nullptr);
        if (Child == 0) {
            SetProgramEnvironment({ShiftJisLocale});
            if (::chdir(folder.c_str()) != 0) ::_exit(127);
            std::vector<std::string> words = Emulator();
            words.push_back(KELVORN_EXE);
            words.insert(words.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }

    ~Terminal() {
        if (Master >= 0) ::close(Master);
        if (Child > 0 && !Ended) {
            ::kill(Child, SIGKILL);
            ::waitpid(Child, nullptr, 0);
        }
    }

    // Reads the screen until it ends with text; false after a few seconds without it.
    bool WaitFor(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Screen.size() < text.size() || Screen.compare(Screen.size() - text.size(), text.size(), text) != 0) {
            if (std::chrono::steady_clock::now() > deadline || !ReadSome()) return false;
        }
        return true;
    }

    void Type(const std::string& keys) { ASSERT_EQ(::write(Master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

    // Waits for the end of the program and reads what is left of the screen.
    int Finish() {
        int status = 0;
        while (::waitpid(Child, &status, 0) < 0 && errno == EINTR) {
        }
        Ended = true;
        while (ReadSome()) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Screen;

private:
    // Reads what the terminal shows next; false once nothing more comes within a few seconds
    // (or the program's side of the terminal is closed).
    bool ReadSome() {
        pollfd wait{Master, POLLIN, 0};
        if (::poll(&wait, 1, 3000) <= 0) return false;
        char buffer[256];
        const ssize_t got = ::read(Master, buffer, sizeof buffer);
        if (got <= 0) return false;
        Screen.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int Master = -1;
    pid_t Child = -1;
    bool Ended = false;
};

TEST(TerminalSession, WholeJobTypedAtThePrompts) {
    TempFolder folder;
    const std::string plain = PatternBytes(50000);
    WriteFileBytes(folder / "plain", plain);
    Terminal terminal({}, folder.Path());

    ASSERT_TRUE(terminal.WaitFor(ModePrompt)) << terminal.Screen;
    terminal.Type("e\r");
    ASSERT_TRUE(terminal.WaitFor("e\n" + InputPrompt)) << terminal.Screen;
    terminal.Type("missing\r");
    ASSERT_TRUE(terminal.WaitFor("missing\n" + InputNotFound("missing") + "\r\n" + InputPrompt)) << terminal.Screen;
    terminal.Type("plain\r");
    ASSERT_TRUE(terminal.WaitFor("plain\n" + OutputPrompt)) << terminal.Screen;
    terminal.Type("secret\r");
    ASSERT_TRUE(terminal.WaitFor("secret\n" + KeyPrompt)) << terminal.Screen;
    terminal.Type("my key\r");

    EXPECT_EQ(terminal.Finish(), 0);
    EXPECT_EQ(terminal.Screen, RecordBanner + ModePrompt + "e\n" + InputPrompt + "missing\n" + InputNotFound("missing") +
                                   "\r\n" + InputPrompt + "plain\n" + OutputPrompt + "secret\n" + KeyPrompt + "my key\n" +
                                   Frame + Stars(4) + "\r\n");
    EXPECT_EQ(ReadFileBytes(folder / "secret").size(), plain.size());
}

struct TerminalCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Prompt;  // typed at once when the screen shows this; nothing typed when empty
    std::string Keys;
    std::string Screen;  // all of it, from the start of the run
    int Status;
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.Name; }

// The folder holds "plain" (20000 bytes) and "empty". Ctrl-D is 0x04; on a line that holds
// text it hands that text over without a line end, and the next one ends the input.
const TerminalCase TerminalCases[] = {
    {"CompletedJob", {"e", "plain", "out", "key"}, "", "", Frame + Stars(2) + "\r\n", 0},
    {"EmptyFile", {"e", "empty", "out", "key"}, "", "", Frame + "\r\n", 0},
    {"CtrlDAtModePrompt", {}, ModePrompt, "\x04", RecordBanner + ModePrompt + "\r\n", 1},
    {"CtrlDAtKeyPrompt", {"e", "plain", "out"}, KeyPrompt, "\x04", KeyPrompt + "\r\n", 1},
    {"CtrlDAfterAnInputName", {"e"}, InputPrompt, "missing\x04\x04",
     InputPrompt + "missing" + InputNotFound("missing") + "\r\n" + InputPrompt + "\r\n", 1},
    {"CtrlDAfterTheKey", {"e", "plain", "out"}, KeyPrompt, "key\x04\x04", KeyPrompt + "key" + Frame + Stars(2) + "\r\n",
     0},
    {"QuitLeavesTheCursorWhereEnterPutIt", {}, ModePrompt, "q\r", RecordBanner + ModePrompt + "q\n", 0},
    {"MessageEndsItsOwnLine", {"e", "missing", "out", "key"}, "", "", InputNotFound("missing"), 1},
    {"HelpEndsItsOwnLine", {"--help"}, "", "", RecordBanner, 0},
};

class AtATerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(AtATerminal, RunEndsOnALineOfItsOwn) {
    const TerminalCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(20000));
    WriteFileBytes(folder / "empty", "");
    Terminal terminal(c.Arguments, folder.Path());

    if (!c.Prompt.empty()) {
        ASSERT_TRUE(terminal.WaitFor(c.Prompt)) << terminal.Screen;
        terminal.Type(c.Keys);
    }

    EXPECT_EQ(terminal.Finish(), c.Status);
    EXPECT_EQ(terminal.Screen, c.Screen);
}

INSTANTIATE_TEST_SUITE_P(Runs, AtATerminal, testing::ValuesIn(TerminalCases),
                         [](const testing::TestParamInfo<TerminalCase>& info) { return info.param.Name; });

}  // namespace
