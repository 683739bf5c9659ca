// The compiled cp932 table against Windows' own conversion, character by character.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <iterator>

#include "platform/Cp932.h"

namespace {

// The six characters that take a Windows twin's bytes, which Windows itself does not convert.
const char32_t Aliases[] = {0x00A2, 0x00A3, 0x00AC, 0x2016, 0x2212, 0x301C};

// Windows' form of one character in code page 932 with best fit off; -1 for none.
int WindowsForm(char32_t character) {
    const wchar_t unit = static_cast<wchar_t>(character);
    unsigned char bytes[4];
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &unit, 1, reinterpret_cast<char*>(bytes),
                                         sizeof bytes, nullptr, &usedDefault);
    if (size <= 0 || usedDefault) return -1;
    return size == 1 ? bytes[0] : bytes[0] << 8 | bytes[1];
}

TEST(Cp932Table, EveryCharacterHasWindowsFormOrAnAlias) {
    int checked = 0;
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (std::find(std::begin(Aliases), std::end(Aliases), c) != std::end(Aliases)) {
            EXPECT_EQ(WindowsForm(c), -1) << std::hex << "U+" << c << " is converted by Windows";
            EXPECT_NE(Cp932Form(c), -1) << std::hex << "alias U+" << c;
            continue;
        }
        const int windows = WindowsForm(c);
        ASSERT_EQ(Cp932Form(c), windows) << std::hex << "U+" << c;
        if (windows != -1) ++checked;
    }
    EXPECT_GT(checked, 7000) << "Windows converted too few characters to be code page 932";
}

TEST(Cp932Table, NoCharacterBeyondTheBasicPlaneOrInSurrogatesHasAForm) {
    for (unsigned c = 0xD800; c <= 0xDFFF; ++c) ASSERT_EQ(Cp932Form(c), -1) << std::hex << "U+" << c;
    for (unsigned c = 0x10000; c <= 0x10FFFF; ++c) ASSERT_EQ(Cp932Form(c), -1) << std::hex << "U+" << c;
}

}  // namespace
