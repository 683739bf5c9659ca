// Looking up values in the version record's table of "key=value" lines: the record that this
// test program's own file carries, damaged copies of it, and tables written here.
#include "platform/VersionRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace std::string_literals;

// The table name here is in lower case while the record spells it in upper case, so every lookup
// built from KeyPath also checks that matching ignores case.
constexpr const char* TablePath = "StringFileInfo\\041103a4\\";

std::string KeyPath(const char* key) { return std::string(TablePath) + key; }

// Looks up path in an exact-size heap copy, so that the sanitizer build catches a read past it.
std::optional<std::string> Find(const std::string& record, const std::string& path) {
    // The copy holds exactly the record's bytes with no terminator after them; for an empty record
    // the array has zero length, so nothing is copied and the lookup gets a pointer it must not
    // read.
    const std::unique_ptr<char[]> copy(new char[record.size()]);
    if (!record.empty()) std::memcpy(copy.get(), record.data(), record.size());
    // The lookup is bounded by the size passed here, not by any NUL, because the record may
    // contain NULs and has none after its end.
    return QueryVersionValue(copy.get(), record.size(), path);
}

struct KeyValue {
    const char* Key;
    const char* Value;
};

// The strings of the record, as the build writes them.
const KeyValue RecordStrings[] = {
    {"CompanyName", "Kelvorn Project"},
    {"FileDescription", "Blowfish file encryption tool"},
    {"FileVersion", "1.2.0.319"},
    {"InternalName", "kelvorn"},
    {"LegalCopyright", "Copyright (C) 2025-2026 Kelvorn Project"},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "kelvorn.exe"},
    {"ProductName", "Kelvorn"},
    {"ProductVersion", "1.20"},
    {"Comments", "https://kelvorn.example/"},
};

// The line of the record that holds entry, with the table's name as the record spells it.
std::string RecordLine(const KeyValue& entry) {
    // Every line, the last one included, ends with a line feed.
    return "StringFileInfo\\041103A4\\"s + entry.Key + '=' + entry.Value + '\n';
}

class VersionTable : public testing::Test {
protected:
    // Sizes the buffer from VersionBlockSize, then reads the block into it; a size of zero leaves
    // Record empty and the assertion ends the test, so every test of this fixture may assume at
    // least one byte.
    void SetUp() override {
        const std::string path = ProgramFilePath();
        Record.resize(VersionBlockSize(path));
        ReadVersionBlock(path, Record.data(), Record.size());
        ASSERT_FALSE(Record.empty()) << "the test program carries no version record";
    }

    std::string Record;
};

TEST_F(VersionTable, RecordIsOneLinePerStringInTheBuildsOrder) {
    std::string expected;
    // The record must equal the lines joined in the array's order, so reordering RecordStrings
    // changes the expected record.
    for (const KeyValue& entry : RecordStrings) expected += RecordLine(entry);
    EXPECT_EQ(Record, expected);
}

TEST_F(VersionTable, MatchesTheWholePathWithoutRegardToCase) {
    const struct {
        std::string Path;
        std::optional<std::string> Value;
    } cases[] = {
        {KeyPath("ProductName"), "Kelvorn"},
        {"STRINGFILEINFO\\041103A4\\productname", "Kelvorn"},
        {KeyPath("LegalTradeMarks"), ""},  // reaches the record's "LegalTrademarks"
        {KeyPath("ProductVersion"), "1.20"},
        {KeyPath("Comments"), "https://kelvorn.example/"},
        {KeyPath("ProductNam"), std::nullopt},
        {KeyPath("ProductName "), std::nullopt},
        {KeyPath("ProductName="), std::nullopt},
        {KeyPath("SpecialBuild"), std::nullopt},
        {"StringFileInfo\\040904B0\\ProductName", std::nullopt},
        {"StringFileInfo\\041103a4", std::nullopt},
        {"ProductName", std::nullopt},
        {"", std::nullopt},
    };
    // An empty value and no value stay distinct: LegalTrademarks is found with "", while a key one
    // letter short, one with a trailing blank or '=', another table, the table alone, a bare key
    // or an empty path all give nullopt.
    for (const auto& c : cases) EXPECT_EQ(Find(Record, c.Path), c.Value) << c.Path;
}

TEST_F(VersionTable, ZeroRecordHoldsNothing) {
    // A zero-filled record of the real size holds no line with '=', and the empty record takes the
    // zero-length copy in Find.
    EXPECT_EQ(Find(std::string(Record.size(), '\0'), KeyPath("ProductName")), std::nullopt);
    EXPECT_EQ(Find("", KeyPath("ProductName")), std::nullopt);
}

// A record cut anywhere gives each value whole or not at all.
TEST_F(VersionTable, CutRecordGivesWholeValuesOnly) {
    // Each line must be present, or find returns npos and the sum below wraps around.
    for (const KeyValue& entry : RecordStrings) ASSERT_NE(Record.find(RecordLine(entry)), std::string::npos);
    for (std::size_t length = 0; length <= Record.size(); ++length) {
        const std::string prefix = Record.substr(0, length);
        for (const KeyValue& entry : RecordStrings) {
            const std::string line = RecordLine(entry);
            // Say a line starts at offset 200 and is 30 bytes long: prefixes of 230 bytes or more
            // hold it with its line feed and must give the value, while a 229-byte prefix loses
            // the line feed and must give nothing.
            const bool whole = length >= Record.find(line) + line.size();
            const auto expected = whole ? std::optional<std::string>(entry.Value) : std::nullopt;
            // ASSERT stops at the first mismatch instead of repeating it for every later length.
            ASSERT_EQ(Find(prefix, KeyPath(entry.Key)), expected) << entry.Key << " in " << length << " bytes";
        }
    }
}

TEST(VersionTableLines, EachLineStandsAlone) {
    const std::string productName = KeyPath("ProductName");
    const std::string comments = KeyPath("Comments");
    const struct {
        const char* Damage;
        std::string Table;
        std::optional<std::string> ProductName, Comments;
    } cases[] = {
        {"intact", productName + "=Kelvorn\n" + comments + "=x\n", "Kelvorn", "x"},
        {"line without '='", productName + " Kelvorn\n" + comments + "=x\n", std::nullopt, "x"},
        {"value with '='", productName + "=a=b\n" + comments + "==\n", "a=b", "="},
        {"NUL inside a value", productName + "=Ke\0vorn\n"s + comments + "=x\n", "Ke\0vorn"s, "x"},
        {"first of two lines", productName + "=one\n" + productName + "=two\n", "one", std::nullopt},
        {"binary lines between", "\xFF\0\x01\n\n=\n"s + productName + "=Kelvorn\n\n", "Kelvorn", std::nullopt},
        {"last line without LF", productName + "=Kelvorn\n" + comments + "=x", "Kelvorn", std::nullopt},
        {"key cut at a NUL", productName + "\0=Kelvorn\n"s, std::nullopt, std::nullopt},
        {"CR stays in the value", productName + "=Kelvorn\r\n", "Kelvorn\r", std::nullopt},
    };
    for (const auto& c : cases) {
        // Both keys are checked in each case, so damage to one line shows whether the other line
        // is still found; the first '=' splits key from value, the first of two matching lines
        // wins, and a line with no final line feed counts for nothing.
        EXPECT_EQ(Find(c.Table, productName), c.ProductName) << c.Damage;
        EXPECT_EQ(Find(c.Table, comments), c.Comments) << c.Damage;
    }
}

TEST_F(VersionTable, RandomDamageNeverReadsOutsideTheRecord) {
    // A fixed seed makes the damage, and so a failing round's number, repeatable.
    std::mt19937 random(20250612);
    // The range's upper end relies on SetUp having asserted a non-empty record; empty, size minus
    // one would wrap.
    std::uniform_int_distribution<std::size_t> position(0, Record.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255), count(1, 4);
    for (int round = 0; round < 1000; ++round) {
        std::string damaged = Record;
        // One to four bytes are overwritten; a position may be hit twice and a new byte may equal
        // the old one.
        for (int n = count(random); n > 0; --n) damaged[position(random)] = static_cast<char>(byte(random));
        for (const KeyValue& entry : RecordStrings) {
            // A value found is a whole line's rest, from the damaged record itself.
            if (const auto value = Find(damaged, KeyPath(entry.Key))) {
                // The value must appear between an '=' and a line feed inside the damaged buffer,
                // which holds only if the lookup returned the rest of a whole line.
                ASSERT_NE(damaged.find('=' + *value + '\n'), std::string::npos) << entry.Key << " in round " << round;
            }
        }
    }
}

}  // namespace
