// Names into the paths of the Windows file functions: the long form only from 260 units and
// its UNC variant, devices, and the program's UTF-8 with unpaired surrogates kept.
#include "platform/win32/SystemPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win32/WideText.h"

namespace {

std::string Utf8(const std::wstring& units) { return Utf8FromWide(units); }

TEST(FullSystemPath, TakesTheLongFormOnlyFrom260Units) {
    const std::wstring under = L"C:\\" + std::wstring(256, L'x');  // 259 units
    const std::wstring at = under + L"y";                           // 260 units
    const std::wstring unc = L"\\\\server\\share\\" + std::wstring(250, L'z');
    const struct {
        std::wstring Name;
        std::wstring Full;
    } cases[] = {
        {L"C:\\folder\\file.txt", L"C:\\folder\\file.txt"},
        {L"C:\\folder\\..\\file. . ", L"C:\\file"},  // Windows drops trailing dots and blanks
        {under, under},
        {at, L"\\\\?\\" + at},
        {L"\\\\server\\share\\file", L"\\\\server\\share\\file"},
        {unc, L"\\\\?\\UNC\\server\\share\\" + std::wstring(250, L'z')},
        {L"C:\\\u00E9\U0001F511", L"C:\\\u00E9\U0001F511"},
    };
    for (const auto& c : cases) EXPECT_EQ(FullSystemPath(Utf8(c.Name)), c.Full) << Utf8(c.Name);
}

TEST(FullSystemPath, NamesThatAreNotTextNameNothing) {
    for (const std::string& name : {std::string(), std::string(1, NotTextMark) + "abc", std::string("a\0b", 3),
                                   std::string("\xC3"), std::string("\xC0\xAF")}) {
        EXPECT_EQ(FullSystemPath(name), std::nullopt) << name;
    }
}

TEST(DevicePath, IsWhatWindowsResolvesADeviceNameTo) {
    const struct {
        const char* Name;
        bool Device;
        bool Null;
    } cases[] = {
        {"COM1", true, false}, {"aux", true, false}, {"C:\\folder\\CON", true, false},
        {"NUL", true, true},   {"C:\\folder\\nul", true, true}, {"C:\\folder\\file.txt", false, false},
    };
    for (const auto& c : cases) {
        const auto full = FullSystemPath(c.Name);
        ASSERT_TRUE(full) << c.Name;
        EXPECT_EQ(IsDevicePath(*full), c.Device) << c.Name;
        EXPECT_EQ(IsNullDevicePath(*full), c.Null) << c.Name;
    }
}

// Every UTF-16 string the system hands over comes back unchanged, a lone surrogate included.
TEST(WideText, KeepsUnpairedSurrogates) {
    const std::wstring units = {L'a', wchar_t(0xD800), L'b', wchar_t(0xDFFF), wchar_t(0xD83D), wchar_t(0xDE00)};
    const std::string text = Utf8FromWide(units);
    EXPECT_EQ(text, "a\xED\xA0\x80" "b\xED\xBF\xBF\xF0\x9F\x98\x80");
    EXPECT_EQ(WideFromUtf8(text), units);
    EXPECT_EQ(NameCharacters(text), units);
}

// The console takes text in pieces; a piece never ends between the halves of a pair.
TEST(WideText, PiecesEndBetweenCharacters) {
    const std::wstring pair = L"\U0001F600";
    EXPECT_EQ(WholeCharactersPiece(L"abcd", 8), 4u);
    EXPECT_EQ(WholeCharactersPiece(L"abcdefghij", 8), 8u);
    EXPECT_EQ(WholeCharactersPiece(L"abcdefg" + pair + L"z", 8), 7u);
    EXPECT_EQ(WholeCharactersPiece(L"abcdef" + pair + L"z", 8), 8u);
    EXPECT_EQ(WholeCharactersPiece(L"abcdefg" + pair, 9), 9u);
}

}  // namespace
