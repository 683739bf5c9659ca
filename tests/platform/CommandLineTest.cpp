// Splitting a Windows command line into arguments.
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One command line and the arguments SplitCommandLine must give for it; the program name, quoted
// or not, is never among them.
struct SplitCase {
    const char* title;
    std::string line;
    std::vector<std::string> arguments;
};

// 5000 bytes, past the 4096 that the last case's title names, so a word is shown to be kept whole
// at that length.
const std::string LongWord(5000, 'k');

// The cases show a quote toggling a quoted stretch rather than ending a word, so a"b c"d is the
// one word "ab cd"; a pair of quotes with nothing between adds no word; a backslash is kept and
// never escapes a quote; control bytes such as 0x01 and 0x1F part words as blanks and tabs do,
// while bytes of 0x80 and up belong to words; a NUL ends the line.
const SplitCase SplitCases[] = {
    {"program name alone", "kelvorn", {}},
    {"empty line", "", {}},
    {"plain words", "kelvorn e in.txt out.bin key", {"e", "in.txt", "out.bin", "key"}},
    {"runs of separators, tabs and control bytes",
     "  kelvorn \t e\x01in\x1F" "out\x20\x20", {"e", "in", "out"}},
    {"quoted program name with a blank", "\"C:\\Program Files\\kelvorn.exe\" d x", {"d", "x"}},
    {"quoted path with blanks", "kelvorn e \"my file.txt\"", {"e", "my file.txt"}},
    {"quoted stretches inside a word", "kelvorn a\"b c\"d \"x\"\"y\"", {"ab cd", "xy"}},
    {"quoted blank is a word of one blank", "kelvorn e in out \" \"", {"e", "in", "out", " "}},
    {"empty pair at the end makes no word", "kelvorn e \"\"", {"e"}},
    {"empty pairs and their separators are skipped", "kelvorn \"\" \"\"\"\"  e \"\" -ts",
     {"e", "-ts"}},
    {"empty pair glued to the front of a word", "kelvorn \"\"e", {"e"}},
    {"empty pair inside a word", "kelvorn a\"\"b", {"ab"}},
    {"three quotes: pair skipped, the third opens a stretch", "kelvorn \"\"\" b", {" b"}},
    {"stretch left open runs to the end", "kelvorn e \"open to the end ", {"e", "open to the end "}},
    {"lone quote at the very end ends the list", "kelvorn e \"", {"e"}},
    {"backslash is no escape", "kelvorn a\\\"b c\\\" d", {"a\\b c\\", "d"}},
    {"backslash before a closing quote", "kelvorn \"C:\\dir\\\" e", {"C:\\dir\\", "e"}},
    {"high bytes and double-byte characters belong to words",
     "kelvorn \x83t\x83@\x83" "C\x83\x8B \x81\x40x \x80\xFF", {"\x83t\x83@\x83" "C\x83\x8B", "\x81\x40x", "\x80\xFF"}},
    {"NUL ends the line", std::string("kelvorn a\0b c", 13), {"a"}},
    {"word longer than 4096 bytes", "kelvorn " + LongWord + " e", {LongWord, "e"}},
};

class CommandLineSplitting : public testing::TestWithParam<SplitCase> {};

// The title goes with a failure, since a case's own printed form would show only its fields.
TEST_P(CommandLineSplitting, GivesTheArgumentsAfterTheProgramName) {
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().arguments) << GetParam().title;
}

INSTANTIATE_TEST_SUITE_P(Rules, CommandLineSplitting, testing::ValuesIn(SplitCases));

}  // namespace
