// Runs at a real terminal, where Enter arrives as LF, every prompt must be on the screen
// before the program waits for its answer, and a run that leaves the cursor inside a line
// (after the star bar, or after a prompt answered by Ctrl-D) ends it, so that the shell's
// prompt starts on a line of its own.
#include <gtest/gtest.h>

#include "cli/Expected.h"
#include "support/linux/RunningKelvorn.h"

using namespace Expected;

namespace {

RunOptions AtTerminal() {
    RunOptions options;
    options.Streams = Connection::Terminal;
    return options;
}

TEST(TerminalSession, WholeJobTypedAtThePrompts) {
    TempFolder folder;
    const std::string plain = PatternBytes(50000);
    WriteFileBytes(folder / "plain", plain);
    RunningKelvorn terminal({}, folder.Path(), AtTerminal());

    ASSERT_TRUE(terminal.WaitForOutput(ModePrompt)) << terminal.Output;
    terminal.Type("e\r");
    ASSERT_TRUE(terminal.WaitForOutput("e\n" + InputPrompt)) << terminal.Output;
    terminal.Type("missing\r");
    ASSERT_TRUE(terminal.WaitForOutput("missing\n" + InputNotFound("missing") + "\r\n" + InputPrompt)) << terminal.Output;
    terminal.Type("plain\r");
    ASSERT_TRUE(terminal.WaitForOutput("plain\n" + OutputPrompt)) << terminal.Output;
    terminal.Type("secret\r");
    ASSERT_TRUE(terminal.WaitForOutput("secret\n" + KeyPrompt)) << terminal.Output;
    terminal.Type("my key\r");

    const RunResult result = terminal.Finish();
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Output, RecordBanner + ModePrompt + "e\n" + InputPrompt + "missing\n" + InputNotFound("missing") +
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
    RunningKelvorn terminal(c.Arguments, folder.Path(), AtTerminal());

    if (!c.Prompt.empty()) {
        ASSERT_TRUE(terminal.WaitForOutput(c.Prompt)) << terminal.Output;
        terminal.Type(c.Keys);
    }

    const RunResult result = terminal.Finish();
    EXPECT_EQ(result.Status, c.Status);
    EXPECT_EQ(result.Output, c.Screen);
}

INSTANTIATE_TEST_SUITE_P(Runs, AtATerminal, testing::ValuesIn(TerminalCases),
                         [](const testing::TestParamInfo<TerminalCase>& info) { return info.param.Name; });

}  // namespace
