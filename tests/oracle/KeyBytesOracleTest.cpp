// A key's bytes as kelvorn uses them, by locale and by road, read back with OpenSSL's
// Blowfish under the bytes each key should stand for.
#include <gtest/gtest.h>

#include "cli/Expected.h"
#include "oracle/OracleStream.h"
#include "support/RunProgram.h"

namespace {

std::string Repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

const std::string Secret = "\xE7\xA7\x98";  // 秘: three bytes in UTF-8, two in cp932 (94 E9)

struct KeyCase {
    const char* Name;
    std::string Text;  // as typed or given, in UTF-8 unless said otherwise
    std::string Cp932;  // its bytes outside a Shift-JIS locale
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Name; }

// The cp932 bytes are those Windows gives the characters with best fit off; a key with a
// character that cp932 lacks, or that is not UTF-8, stands for its bytes as given.
const KeyCase KeyCases[] = {
    {"Ascii", "my secret key", "my secret key"},
    {"IbmRowKanji", "\xE2\x85\xB0\xE4\xB8\xA8", "\xFA\x40\xFA\x68"},  // ⅰ丨: not the NEC row's EE EF
    {"WaveDashAlias", "a\xE3\x80\x9C" "b", "a\x81\x60" "b"},           // a〜b
    {"YenSignOutsideTable", "\xC2\xA5" "100\xE7\xA7\x98", "\xC2\xA5" "100\xE7\xA7\x98"},
    {"NotUtf8", "\x94\xE9\x96\xA7", "\x94\xE9\x96\xA7"},              // 秘密 in cp932 already
    {"NineteenKanjiAre57Utf8Bytes", Repeated(Secret, 19), Repeated("\x94\xE9", 19)},
    {"TwentyEightKanjiAre56Cp932Bytes", Repeated(Secret, 28), Repeated("\x94\xE9", 28)},
    {"TwentyNineKanjiAre58Cp932Bytes", Repeated(Secret, 29), Repeated("\x94\xE9", 29)},
};

struct Locale {
    const char* Name;
    std::string Setting;
    bool ShiftJis;
};

const Locale Locales[] = {
    {"Utf8", "LC_ALL=en_US.UTF-8", false},
    {"C", "LC_ALL=C", false},
    {"ShiftJis", "LC_ALL=ja_JP.SJIS", true},
};

enum class Road { CommandLine, Typed };

class KeyBytesOracle : public testing::TestWithParam<std::tuple<KeyCase, Locale, Road>> {};

// A key that stands for more than 56 bytes is refused on either road, before any file is made.
TEST_P(KeyBytesOracle, KelvornUsesTheBytesTheKeyStandsFor) {
    const auto& [key, locale, road] = GetParam();
    const std::string bytes = locale.ShiftJis ? key.Text : key.Cp932;
    TempFolder folder;
    const std::string plain = PatternBytes(1003);
    WriteFileBytes(folder / "plain", plain);
    RunOptions options;
    options.Environment = {locale.Setting};
    std::vector<std::string> arguments = {"e", "plain", "enc"};
    if (road == Road::CommandLine) {
        arguments.push_back(key.Text);
    } else {
        options.Input = key.Text + Enter();
    }

    const RunResult result = RunKelvorn(arguments, folder.Path(), options);

    if (bytes.size() > 56) {
        EXPECT_EQ(result.Status, 1);
        EXPECT_TRUE(result.Output.ends_with(Expected::KeyTooLong)) << testing::PrintToString(result.Output);
        EXPECT_FALSE(std::filesystem::exists(folder / "enc"));
        return;
    }
    ASSERT_EQ(result.Status, 0) << testing::PrintToString(result.Output);
    const std::string encrypted = ReadFileBytes(folder / "enc");
    const Bytes decrypted = OracleStream(Bytes(bytes.begin(), bytes.end()))
                                .Run(Bytes(encrypted.begin(), encrypted.end()), BF_DECRYPT);
    EXPECT_EQ(std::string(decrypted.begin(), decrypted.end()), plain);
}

std::string CaseName(const testing::TestParamInfo<std::tuple<KeyCase, Locale, Road>>& info) {
    const auto& [key, locale, road] = info.param;
    return std::string(key.Name) + "_" + locale.Name + (road == Road::CommandLine ? "_CommandLine" : "_Typed");
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyBytesOracle,
                         testing::Combine(testing::ValuesIn(KeyCases), testing::ValuesIn(Locales),
                                          testing::Values(Road::CommandLine, Road::Typed)),
                         CaseName);

}  // namespace
