// A key given as characters on Windows: its bytes by the system's ANSI code page, which the
// test names instead of setting a locale.
#include <gtest/gtest.h>

#include "platform/KeyBytes.h"
#include "platform/win32/CharacterKeyBytes.h"

namespace {

struct CharacterKey {
    const char* Name;
    unsigned AnsiCodePage;
    std::string Characters;  // UTF-8
    std::string Bytes;
};

void PrintTo(const CharacterKey& k, std::ostream* os) { *os << k.Name; }

const std::string Cafe = "caf\xC3\xA9";                                     // café
const std::string Password = "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C";  // пароль
const std::string Secret = "\xE7\xA7\x98\xE5\xAF\x86";                      // 秘密
const std::string Lodz = "\xC5\x81\xC3\xB3\x64\xC5\xBA";                    // Łódź: best fit makes it Lodz
const std::string SmallRomanOne = "\xE2\x85\xB0";                           // ⅰ U+2170
const std::string WaveDash = "\xE3\x80\x9C";                                // 〜 U+301C
const std::string UnpairedSurrogate = "a\xED\xA0\x80" "b";                  // a U+D800 b

// The ANSI form where it is exact, else cp932, else UTF-8; never a '?' nor a best-fit letter.
const CharacterKey CharacterKeys[] = {
    {"AsciiEverywhere", 1252, "Key 1~\\", "Key 1~\\"},
    {"WesternLetterInWesternPage", 1252, Cafe, "caf\xE9"},
    {"CyrillicInCyrillicPage", 1251, Password, "\xEF\xE0\xF0\xEE\xEB\xFC"},
    {"CyrillicInWesternPageIsCp932", 1252, Password, "\x84\x81\x84\x70\x84\x82\x84\x80\x84\x7C\x84\x8E"},
    {"KanjiInWesternPageIsCp932", 1252, Secret, "\x94\xE9\x96\xA7"},
    {"AliasInWesternPageIsCp932", 1252, WaveDash, "\x81\x60"},
    {"NoBestFitInWesternPage", 1252, Lodz, Lodz},
    {"KanjiInJapanesePage", 932, Secret, "\x94\xE9\x96\xA7"},
    {"IbmRowInJapanesePage", 932, SmallRomanOne, "\xFA\x40"},
    {"AliasInJapanesePage", 932, WaveDash, "\x81\x60"},
    {"WesternLetterInJapanesePageIsUtf8", 932, Cafe, Cafe},
    {"WesternLetterInUtf8PageIsUtf8", 65001, Cafe, Cafe},
    {"KanjiInUtf8PageIsCp932", 65001, Secret, "\x94\xE9\x96\xA7"},
    {"UnpairedSurrogateKeepsItsThreeBytes", 1252, UnpairedSurrogate, UnpairedSurrogate},
    {"UnpairedSurrogateInJapanesePage", 932, UnpairedSurrogate, UnpairedSurrogate},
};

class CharacterKeyBytesCase : public testing::TestWithParam<CharacterKey> {};

TEST_P(CharacterKeyBytesCase, TakesTheFirstExactForm) {
    const CharacterKey& k = GetParam();
    EXPECT_EQ(CharacterKeyBytes(k.Characters, k.AnsiCodePage), k.Bytes);
}

INSTANTIATE_TEST_SUITE_P(Keys, CharacterKeyBytesCase, testing::ValuesIn(CharacterKeys),
                         [](const testing::TestParamInfo<CharacterKey>& info) { return info.param.Name; });

TEST(KeyBytes, BytesAreUsedAsGiven) {
    for (const std::string& key : {Cafe, std::string("caf\xE9"), Secret, std::string("\x94\xE9\x96\xA7")}) {
        EXPECT_EQ(KeyBytes(key, KeyTextForm::Bytes), key);
    }
}

}  // namespace
