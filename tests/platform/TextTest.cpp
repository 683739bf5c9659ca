// Formatting and ASCII letter case on byte strings.
#include <gtest/gtest.h>

#include "platform/Text.h"

namespace {

TEST(FormatText, ReplacesDirectivesAndNeverCutsShort) {
    const std::string longName(10000, 'n');
    EXPECT_EQ(FormatText("  - input file %s not found", longName), "  - input file " + longName + " not found");
    EXPECT_EQ(FormatText("size - %d", std::int64_t{-8}), "size - -8");
    EXPECT_EQ(FormatText("%s", std::string_view("%d %s")), "%d %s");  // a value is never read as a format
    EXPECT_EQ(FormatText("100%% %s", std::string_view("a\0b", 3)), std::string("100% a\0b", 8));
}

TEST(LetterCase, OnlyAsciiLettersFold) {
    EXPECT_EQ(UpperCase("-ts e\x82\xA0z\xE4"), "-TS E\x82\xA0Z\xE4");
    EXPECT_TRUE(SameText("LegalTradeMarks", "LEGALTRADEMARKS"));
    EXPECT_FALSE(SameText("ProductName ", "ProductName"));
    EXPECT_FALSE(SameText("\xE4", "\xC4"));
}

}  // namespace
