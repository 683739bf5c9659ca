// GetVersionString on the version record that this test program's own file carries, made by
// the build from the same values as the program's.
#include "app/Usage.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* Key;
    const char* Value;
};

const KeyCase RecordKeys[] = {
    {"CompanyName", "Kelvorn Project"},
    {"FileDescription", "Blowfish file encryption tool"},
    {"FileVersion", "1.2.0.319"},
    {"InternalName", "kelvorn"},
    {"LegalCopyright", "Copyright (C) 2025-2026 Kelvorn Project"},
    {"LegalTradeMarks", ""},
    {"OriginalFilename", "kelvorn.exe"},
    {"ProductName", "Kelvorn"},
    {"ProductVersion", "1.20"},
    {"Comments", "https://kelvorn.example/"},
};

// Keys are folded only in the ASCII letters, and only whole entries of VersionKeys are asked for.
const KeyCase OtherSpellings[] = {
    {"productname", "Kelvorn"},
    {"PRODUCTNAME", "Kelvorn"},
    {"pRODUCTvERSION", "1.20"},
    {"LegalTrademarks", ""},
    {"", ""},
    {"ProductName ", ""},
    {" ProductName", ""},
    {"ProductNam", ""},
    {"SpecialBuild", ""},
    {"StringFileInfo", ""},
    {"041103A4", ""},
};

TEST(GetVersionString, GivesEveryValueOfTheRecord) {
    ASSERT_EQ(std::size(RecordKeys), VersionKeys.size());
    for (std::size_t i = 0; i < VersionKeys.size(); ++i) {
        EXPECT_EQ(VersionKeys[i], RecordKeys[i].Key);
        EXPECT_EQ(GetVersionString(RecordKeys[i].Key), RecordKeys[i].Value) << RecordKeys[i].Key;
    }
}

TEST(GetVersionString, MatchesOnlyTableEntriesWithoutRegardToCase) {
    for (const KeyCase& c : OtherSpellings) EXPECT_EQ(GetVersionString(c.Key), c.Value) << '"' << c.Key << '"';
    EXPECT_EQ(GetVersionString(std::string_view("ProductName\0", 12)), "");
}

}  // namespace
