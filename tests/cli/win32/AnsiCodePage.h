// The ANSI code page that a Windows command-line test needs. Under Wine the tests named for a
// locale run in it (tests/CMakeLists.txt), and kelvorn inherits its code page from the test.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

inline constexpr unsigned JapaneseCodePage = 932;  // ja_JP.UTF-8 under Wine
inline constexpr unsigned WesternCodePage = 1252;  // en_US.UTF-8 under Wine

inline bool UnderWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

// Under Wine the test's locale must have taken effect; a Windows machine has the code page it has.
#define REQUIRE_ANSI_CODE_PAGE(codePage)                                                              \
    do {                                                                                              \
        if (GetACP() != (codePage) && !UnderWine()) GTEST_SKIP() << "ANSI code page " << GetACP();   \
        ASSERT_EQ(GetACP(), (codePage)) << "the test's locale did not set Wine's code page";         \
    } while (false)
