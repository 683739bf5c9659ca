// Key text into cp932 bytes by the program's own table, on every system.
#include <gtest/gtest.h>

#include <optional>

#include "platform/Cp932.h"

namespace {

struct Conversion {
    const char* Name;
    std::string Utf8;
    std::optional<std::string> Cp932;  // none: the text has no cp932 form as a whole
};

void PrintTo(const Conversion& c, std::ostream* os) { *os << c.Name; }

// Expected bytes from Windows' own conversion of the characters (WideCharToMultiByte(932,
// WC_NO_BEST_FIT_CHARS)); the aliases take the bytes of their Windows twins.
const Conversion Conversions[] = {
    {"Ascii", "Key 1~\\", "Key 1~\\"},
    {"Empty", "", ""},
    {"Kanji", "\xE7\xA7\x98\xE5\xAF\x86", "\x94\xE9\x96\xA7"},                  // 秘密
    {"HalfWidthKatakana", "\xEF\xBD\xB1", "\xB1"},                              // ｱ
    {"IbmRowNotNecRow", "\xE2\x85\xB0\xE4\xB8\xA8", "\xFA\x40\xFA\x68"},        // ⅰ丨
    {"WaveDashAsFullWidthTilde", "\xE3\x80\x9C", "\x81\x60"},                   // 〜
    {"FullWidthTilde", "\xEF\xBD\x9E", "\x81\x60"},                             // ～
    {"OtherAliases", "\xE2\x80\x96\xE2\x88\x92\xC2\xA2\xC2\xA3\xC2\xAC",        // ‖−¢£¬
     "\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA"},
    {"PrivateUseArea", "\xEE\x80\x80", "\xF0\x40"},                             // U+E000
    {"YenSignHasNone", "a\xC2\xA5", std::nullopt},                              // U+00A5
    {"EmojiHasNone", "\xF0\x9F\x94\x91", std::nullopt},                         // U+1F511
    {"Latin1Bytes", "caf\xE9", std::nullopt},
    {"Overlong", "\xC0\xAF", std::nullopt},
    {"OverlongThreeBytes", "\xE0\x80\xAF", std::nullopt},
    {"Truncated", "\xE7\xA7", std::nullopt},
    {"StrayContinuation", "\x80" "a", std::nullopt},
    {"SurrogateForm", "\xED\xA0\x80", std::nullopt},
    {"BeyondUnicode", "\xF4\x90\x80\x80", std::nullopt},
    {"ShiftJisBytes", "\x94\xE9\x96\xA7", std::nullopt},
};

class Cp932FromUtf8Case : public testing::TestWithParam<Conversion> {};

TEST_P(Cp932FromUtf8Case, GivesWindowsBytesOrRefusesTheWholeText) {
    const Conversion& c = GetParam();
    std::string bytes = "left over from before";
    const bool converted = Cp932FromUtf8(c.Utf8, bytes);
    EXPECT_EQ(converted, c.Cp932.has_value());
    EXPECT_EQ(bytes, c.Cp932.value_or(""));
}

INSTANTIATE_TEST_SUITE_P(Texts, Cp932FromUtf8Case, testing::ValuesIn(Conversions),
                         [](const testing::TestParamInfo<Conversion>& info) { return info.param.Name; });

}  // namespace
