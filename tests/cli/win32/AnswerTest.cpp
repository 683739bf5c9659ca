// Answers typed at a Windows console: CR ends one, an LF alone is part of it, and the bytes
// of a name pass through the console and the command line unchanged.
#include <gtest/gtest.h>

#include "cli/Dialogue.h"
#include "cli/Expected.h"
#include "support/RunProgram.h"

using namespace Expected;

namespace {

const DialogueCase LineEndCases[] = {
    {"LoneLineFeedIsPartOfTheModeAnswer", {}, "q\n", RecordBanner + ModePrompt + CommandUnknown + ModePrompt, 1, false},
    {"LoneLineFeedIsPartOfTheFileName", {"e"}, "plain\nout\r\n\r\n",
     InputPrompt + InputNotFound("plain\nout") + "\r\n" + InputPrompt, 1, false},
    {"CarriageReturnAloneEndsAnAnswer", {"e"}, "plain\rout\rkey\r",
     InputPrompt + OutputPrompt + KeyPrompt + Frame + Stars(1), 0, true},
    {"OnlyOneLineFeedAfterCarriageReturnIsDropped", {}, "e\r\n\nplain\r\n",
     RecordBanner + ModePrompt + InputPrompt + InputNotFound("\nplain") + "\r\n" + InputPrompt, 1, false},
};

INSTANTIATE_TEST_SUITE_P(WindowsLineEnds, Dialogue, testing::ValuesIn(LineEndCases), DialogueCaseName);

// The program itself makes the file under a name with blanks and a double-byte character from
// the command line, then finds it again when the same bytes are typed at the prompt.
TEST(Dialogue, AnswerIsTakenByteForByte) {
    TempFolder folder;
    const std::string plain = PatternBytes(1000);
    WriteFileBytes(folder / "plain", plain);
    const std::string name = " with blanks 'and quotes' \x82\xA0";

    const RunResult encrypted = RunKelvorn({"e", "plain", name, "key"}, folder.Path());
    const RunResult decrypted = RunKelvorn({"d"}, folder.Path(), {.Input = name + "\r\nout\r\nkey\r\n"});

    EXPECT_EQ(encrypted.Status, 0);
    EXPECT_EQ(decrypted.Output, InputPrompt + OutputPrompt + KeyPrompt + Frame + Stars(1));
    EXPECT_EQ(decrypted.Status, 0);
    EXPECT_EQ(ReadFileBytes(folder / "out"), plain);
}

}  // namespace
