// A whole job typed at a real terminal, where Enter arrives as LF and every prompt must be
// on the screen before the program waits for its answer.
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
#include "support/posix/Emulator.h"

using namespace Expected;

namespace {

// Runs kelvorn on a pseudo-terminal. Screen collects every byte that the terminal shows, Type
// sends keys as a user would, and Status waits for the program to end.
class Terminal {
public:
    explicit Terminal(const std::filesystem::path& folder) {
        termios settings{};
        ::cfmakeraw(&settings);
        // cfmakeraw clears every flag, so output processing stays off and Screen holds the exact
        // bytes written. The echo of Enter therefore appears as a bare "\n".
        settings.c_lflag |= ICANON | ECHO;  // a user's line discipline, with the output unprocessed
        settings.c_iflag |= ICRNL;          // Enter, typed as CR, arrives as LF
        std::vector<std::string> command = Emulator();
        command.push_back(KELVORN_EXE);
        std::vector<char*> argv;
        // argv points into the strings of command, which stay alive until execv in the child.
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        // In the child (Child == 0), the terminal's other side becomes its standard input and
        // output.
        Child = ::forkpty(&Master, nullptr, &settings, nullptr);
        if (Child == 0) {
            // _exit skips the exit handlers that the forked copy of the test process shares with
            // the parent.
            if (::chdir(folder.c_str()) != 0) ::_exit(127);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }

    ~Terminal() {
        if (Master >= 0) ::close(Master);
    }

    // Reads the screen until it ends with text; false after a few seconds without it.
    bool WaitFor(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The size check comes first, so compare never starts before the beginning of Screen.
        while (Screen.size() < text.size() || Screen.compare(Screen.size() - text.size(), text.size(), text) != 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd wait{Master, POLLIN, 0};
            // The 100 ms poll limit lets the deadline be checked even while nothing arrives.
            if (::poll(&wait, 1, 100) <= 0) continue;
            char buffer[256];
            const ssize_t got = ::read(Master, buffer, sizeof buffer);
            // End of data or a read error means nothing more will come, so the wait fails at once.
            if (got <= 0) return false;
            Screen.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    void Type(const std::string& keys) { ASSERT_EQ(::write(Master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

    int Status() {
        int status = 0;
        // Retries a wait that a signal interrupted. A program ended by a signal reports -1.
        while (::waitpid(Child, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Screen;

private:
    int Master = -1;
    pid_t Child = -1;
};

TEST(TerminalSession, WholeJobTypedAtThePrompts) {
    TempFolder folder;
    const std::string plain = PatternBytes(50000);
    WriteFileBytes(folder / "plain", plain);
    Terminal terminal(folder.Path());

    ASSERT_TRUE(terminal.WaitFor(ModePrompt)) << terminal.Screen;
    terminal.Type("e\r");
    ASSERT_TRUE(terminal.WaitFor("e\n" + InputPrompt)) << terminal.Screen;
    terminal.Type("missing\r");
    // Output processing is off, so this "\r\n" is written by kelvorn itself.
    ASSERT_TRUE(terminal.WaitFor("missing\n" + InputNotFound("missing") + "\r\n" + InputPrompt)) << terminal.Screen;
    terminal.Type("plain\r");
    ASSERT_TRUE(terminal.WaitFor("plain\n" + OutputPrompt)) << terminal.Screen;
    terminal.Type("secret\r");
    ASSERT_TRUE(terminal.WaitFor("secret\n" + KeyPrompt)) << terminal.Screen;
    terminal.Type("my key\r");
    // Waiting for the star bar confirms that the pass finished before the exit status is
    // collected.
    ASSERT_TRUE(terminal.WaitFor("my key\n" + Frame + Stars(4))) << terminal.Screen;

    EXPECT_EQ(terminal.Status(), 0);
    EXPECT_EQ(ReadFileBytes(folder / "secret").size(), plain.size());
}

}  // namespace
