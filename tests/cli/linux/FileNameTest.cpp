// A typed file name is taken byte for byte: blanks, tabs, quotes and high bytes alike.
#include <gtest/gtest.h>

#include "cli/Expected.h"
#include "support/RunProgram.h"

using namespace Expected;

namespace {

TEST(Dialogue, AnswerIsTakenByteForByte) {
    TempFolder folder;
    const std::string name = " with blanks\t\"and quotes\" \x82\xA0";
    WriteFileBytes(folder / name, "text");

    const RunResult result = RunKelvorn({"e"}, folder.Path(), {.Input = name + "\nout\nkey\n"});

    EXPECT_EQ(result.Output, InputPrompt + OutputPrompt + KeyPrompt + Frame + Stars(1));
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(ReadFileBytes(folder / "out").size(), 4u);
}

}  // namespace
