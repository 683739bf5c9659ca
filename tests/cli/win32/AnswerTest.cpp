// Answers typed at a Windows console: CR ends one, an LF alone is part of it.
#include <gtest/gtest.h>

#include "cli/Dialogue.h"
#include "cli/Expected.h"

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

}  // namespace
