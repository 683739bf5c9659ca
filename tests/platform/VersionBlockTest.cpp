// The version block lookup, on the record that this test program's own file carries and on
// damaged copies of it.
#include "platform/VersionBlock.h"
#include "platform/VersionRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Path prefix of one string table of the record; KeyPath adds a key after the last backslash.
constexpr const char* TablePath = "StringFileInfo\\041103a4\\";

std::string KeyPath(const char* key) { return std::string(TablePath) + key; }

std::string WithNul(const char* text) { return std::string(text) + '\0'; }

// Looks up path in an exact-size heap copy, so that the sanitizer build catches a read past it.
std::optional<std::string> Find(const Bytes& block, const std::string& path) {
    // The copy is exactly block.size() bytes, so a byte read one past the end lies outside the
    // allocation; for an empty block the array has no bytes and the memcpy is skipped.
    const std::unique_ptr<unsigned char[]> copy(new unsigned char[block.size()]);
    if (!block.empty()) std::memcpy(copy.get(), block.data(), block.size());
    return FindVersionBlockText(copy.get(), block.size(), path);
}

// Little-endian 16-bit read, the form of the block's lengths and UTF-16 units; Store16 writes the
// same form back.
std::uint16_t Load16(const Bytes& block, std::size_t at) {
    return static_cast<std::uint16_t>(block[at] | block[at + 1] << 8);
}
void Store16(Bytes& block, std::size_t at, std::uint16_t value) {
    block[at] = static_cast<unsigned char>(value);
    block[at + 1] = static_cast<unsigned char>(value >> 8);
}

// True when text can be read as UTF-16LE units somewhere in block, '?' standing for '?' or
// any unit outside ASCII: a value found must have come from the block itself.
bool ReadableIn(const Bytes& block, const std::string& text) {
    // Tries each even offset where text.size() units fit; for example "1?" matches the units
    // 0x0031 0x00E9 or 0x0031 0x003F, but not 0x0031 0x0041.
    const std::size_t needed = 2 * text.size();
    for (std::size_t start = 0; start + needed <= block.size(); start += 2) {
        bool matches = true;
        for (std::size_t i = 0; i < text.size() && matches; ++i) {
            const std::uint16_t unit = Load16(block, start + 2 * i);
            const auto byte = static_cast<unsigned char>(text[i]);
            matches = byte == '?' ? (unit == '?' || unit >= 0x80) : unit == byte;
        }
        if (matches) return true;
    }
    return false;
}

class VersionBlockLookup : public testing::Test {
protected:
    void SetUp() override {
        // VersionBlockSize gives the buffer size and ReadVersionBlock fills it from the test
        // program's own file; the first 16-bit word is the record's stated length, which must fit
        // the block, and the tests that cut or damage the record work within RecordLength.
        const std::string path = ProgramFilePath();
        Block.resize(VersionBlockSize(path));
        ReadVersionBlock(path, Block.data(), Block.size());
        ASSERT_GE(Block.size(), 6u) << "the test program carries no version record";
        RecordLength = Load16(Block, 0);
        ASSERT_LE(RecordLength, Block.size());
    }

    // Where the node named name starts: 6 bytes before its UTF-16 name.
    std::size_t NodeOffset(const char* name) const {
        // The name as UTF-16LE with its zero unit, scanned at even offsets from 6; the first match
        // minus 6 is the node's start, and 0 comes back after a recorded failure so the test can
        // go on.
        Bytes pattern;
        for (const char* c = name; *c != '\0'; ++c) pattern.insert(pattern.end(), {static_cast<unsigned char>(*c), 0});
        pattern.insert(pattern.end(), {0, 0});
        for (std::size_t at = 6; at + pattern.size() <= Block.size(); at += 2) {
            if (std::memcmp(Block.data() + at, pattern.data(), pattern.size()) == 0) return at - 6;
        }
        ADD_FAILURE() << "no node named " << name;
        return 0;
    }

    Bytes Block;
    std::size_t RecordLength = 0;
};

TEST_F(VersionBlockLookup, MatchesTableAndKeyWithoutRegardToCase) {
    struct Case {
        std::string Path;
        std::optional<std::string> Value;
    };
    // Table id and key match in any case, and a leading backslash is taken; a key must match
    // whole, so a prefix or a trailing blank finds nothing, and a value found keeps its
    // terminating NUL.
    const Case cases[] = {
        {KeyPath("ProductName"), WithNul("Kelvorn")},
        {"STRINGFILEINFO\\041103A4\\productname", WithNul("Kelvorn")},
        {"\\StringFileInfo\\041103A4\\Comments", WithNul("https://kelvorn.example/")},
        {KeyPath("LegalTradeMarks"), std::string(1, '\0')},  // reaches the record's "LegalTrademarks"
        {KeyPath("ProductVersion"), WithNul("1.20")},
        {KeyPath("ProductNam"), std::nullopt},
        {KeyPath("ProductName "), std::nullopt},
        {KeyPath("SpecialBuild"), std::nullopt},
        {"StringFileInfo\\040904B0\\ProductName", std::nullopt},
        {"VarFileInfo\\Translation", std::nullopt},  // binary, not text
        {"", std::nullopt},                           // the top node holds the fixed part
    };
    for (const Case& c : cases) EXPECT_EQ(Find(Block, c.Path), c.Value) << c.Path;
}

TEST_F(VersionBlockLookup, ZeroBlockHoldsNothing) {
    // A zero record length leaves nothing to search; the empty block gives a copy of no bytes.
    const Bytes zeros(Block.size(), 0);
    EXPECT_EQ(Find(zeros, KeyPath("ProductName")), std::nullopt);
    EXPECT_EQ(Find(Bytes(), KeyPath("ProductName")), std::nullopt);
}

TEST_F(VersionBlockLookup, TruncatedBlockHoldsNothing) {
    // Each key is expected missing at every length short of RecordLength, so a record whose stated
    // length exceeds the bytes given yields nothing at all, not just the nodes past the cut.
    for (std::size_t length = 0; length < RecordLength; ++length) {
        const Bytes prefix(Block.begin(), Block.begin() + static_cast<std::ptrdiff_t>(length));
        for (const char* key : {"CompanyName", "ProductName", "Comments"}) {
            ASSERT_EQ(Find(prefix, KeyPath(key)), std::nullopt) << key << " in " << length << " bytes";
        }
    }
}

TEST_F(VersionBlockLookup, DamagedNodeIsCutOffNotReadPast) {
    // The expected results show the table's order: CompanyName lies before the ProductName node
    // and is still found, ProductVersion lies after it and is lost once the node's own length is
    // bad.
    const std::size_t node = NodeOffset("ProductName");
    struct Case {
        const char* Damage;
        std::size_t Field;  // 0 the node's length, 2 its value's length
        std::uint16_t Value;
        std::optional<std::string> ProductName, CompanyName, ProductVersion;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        // A value that claims more than its node holds ends with the node.
        {"value longer than node", 2, 0xFFFF, WithNul("Kelvorn"), WithNul("Kelvorn Project"), WithNul("1.20")},
        {"value cut short", 2, 3, std::string("Kel"), WithNul("Kelvorn Project"), WithNul("1.20")},
        // A node that claims more than its parent ends the search there; earlier nodes stay.
        {"node longer than table", 0, 0xFFFF, none, WithNul("Kelvorn Project"), none},
        {"node of no length", 0, 0, none, WithNul("Kelvorn Project"), none},
        {"name past node end", 0, 8, none, WithNul("Kelvorn Project"), none},
    };
    for (const Case& c : cases) {
        Bytes damaged = Block;
        Store16(damaged, node + c.Field, c.Value);
        EXPECT_EQ(Find(damaged, KeyPath("ProductName")), c.ProductName) << c.Damage;
        EXPECT_EQ(Find(damaged, KeyPath("CompanyName")), c.CompanyName) << c.Damage;
        EXPECT_EQ(Find(damaged, KeyPath("ProductVersion")), c.ProductVersion) << c.Damage;
    }
}

TEST_F(VersionBlockLookup, RandomDamageNeverReadsOutsideTheBlock) {
    const char* keys[] = {"CompanyName",    "FileDescription",  "FileVersion", "InternalName",
                          "LegalCopyright", "LegalTrademarks",  "OriginalFilename",
                          "ProductName",    "ProductVersion",   "Comments"};
    // A fixed seed makes every run damage the same bytes, so a failure repeats.
    std::mt19937 random(20250612);
    std::uniform_int_distribution<std::size_t> position(0, RecordLength - 1);
    std::uniform_int_distribution<int> byte(0, 255), count(1, 4);
    for (int round = 0; round < 1000; ++round) {
        // The copy ends at RecordLength, so the positions drawn cover the whole copy and damage
        // never lands in bytes the lookup should not read.
        Bytes damaged(Block.begin(), Block.begin() + static_cast<std::ptrdiff_t>(RecordLength));
        // One to four bytes are replaced, and a position may be drawn twice.
        for (int n = count(random); n > 0; --n) damaged[position(random)] = static_cast<unsigned char>(byte(random));
        for (const char* key : keys) {
            const auto value = Find(damaged, KeyPath(key));
            // Damage may change which value is found, so only where it came from is checked: it
            // must be readable in the damaged bytes, and the sanitizer build catches a read past
            // the copy.
            if (value) {
                ASSERT_TRUE(ReadableIn(damaged, *value)) << key << " in round " << round;
            }
        }
    }
}

}  // namespace
