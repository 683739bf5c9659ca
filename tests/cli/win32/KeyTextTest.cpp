// A key on the Unicode command line is characters, and stands for the bytes that an answer from
// a pipe gives as they are: its exact form in the ANSI code page, else its cp932 form, else its
// UTF-8. Never '?' or a look-alike letter, so keys that the code page lacks stay apart.
#include <gtest/gtest.h>

#include <string>

#include "cli/Expected.h"
#include "cli/win32/AnsiCodePage.h"
#include "support/RunProgram.h"

using namespace Expected;

namespace {

struct KeyTextCase {
    const char* Name;
    unsigned CodePage;
    std::string Characters;  // UTF-8, as on the command line
    std::string Bytes;       // what they stand for, typed through a pipe
    std::string Altered;     // the key that the code page alone would have made of them
};

void PrintTo(const KeyTextCase& c, std::ostream* os) { *os << c.Name; }

class KeyText : public testing::TestWithParam<KeyTextCase> {};

TEST_P(KeyText, OnTheCommandLineStandsForItsBytes) {
    const KeyTextCase& c = GetParam();
    REQUIRE_ANSI_CODE_PAGE(c.CodePage);
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(1000));

    const RunResult characters = RunKelvorn({"e", "plain", "characters", c.Characters}, folder.Path());
    const RunResult bytes = RunKelvorn({"e", "plain", "bytes"}, folder.Path(), {.Input = c.Bytes + "\r\n"});
    const RunResult altered = RunKelvorn({"e", "plain", "altered"}, folder.Path(), {.Input = c.Altered + "\r\n"});

    EXPECT_EQ(characters.Output, Frame + Stars(1));
    EXPECT_EQ(characters.Status, 0);
    EXPECT_EQ(bytes.Status, 0);
    EXPECT_EQ(ReadFileBytes(folder / "characters"), ReadFileBytes(folder / "bytes"));
    EXPECT_NE(ReadFileBytes(folder / "characters"), ReadFileBytes(folder / "altered"));
}

std::string KeyTextCaseName(const testing::TestParamInfo<KeyTextCase>& info) { return info.param.Name; }

const KeyTextCase JapaneseCases[] = {
    {"KanjiInTheCodePage", JapaneseCodePage, "\u79D8\u5BC6", "\x94\xE9\x96\xA7", "??"},
    {"IbmRowOfTheCodePage", JapaneseCodePage, "\u2170\u4E28", "\xFA\x40\xFA\x68", "\xEE\xEF\xFA\x68"},
    {"AccentOutsideTakesUtf8", JapaneseCodePage, "caf\u00E9", "caf\xC3\xA9", "cafe"},
};
const KeyTextCase WesternCases[] = {
    {"AccentInTheCodePage", WesternCodePage, "caf\u00E9", "caf\xE9", "cafe"},
    {"CyrillicTakesCp932", WesternCodePage, "\u043F\u0430\u0440\u043E\u043B\u044C",
     "\x84\x81\x84\x70\x84\x82\x84\x80\x84\x7C\x84\x8E", "??????"},
    {"PolishOutsideBothTakesUtf8", WesternCodePage, "\u0141\u00F3d\u017A", "\xC5\x81\xC3\xB3" "d\xC5\xBA",
     "L\xF3" "dz"},
    {"EmojiTakesUtf8", WesternCodePage, "\U0001F511", "\xF0\x9F\x94\x91", "??"},
};

INSTANTIATE_TEST_SUITE_P(JapaneseLocale, KeyText, testing::ValuesIn(JapaneseCases), KeyTextCaseName);
INSTANTIATE_TEST_SUITE_P(WesternLocale, KeyText, testing::ValuesIn(WesternCases), KeyTextCaseName);

}  // namespace
