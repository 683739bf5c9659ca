// The file pass seen from outside: lengths, round trips, stars, overwriting, timestamps.
#include <gtest/gtest.h>

#include <chrono>

#include "cli/Expected.h"
#include "support/RunProgram.h"

using namespace Expected;

namespace {

struct SizeCase {
    std::size_t Size;
    int Stars;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.Size << " bytes"; }

// Pieces are 8192 bytes; a star is earned by each new even percentage read, never by 0 %.
const SizeCase SizeCases[] = {
    {0, 0},     {1, 1},     {7, 1},       {8, 1},       {8191, 1},    {8192, 1},
    {8193, 1},  {10000, 1}, {12288, 2},   {16384, 2},   {16385, 1},   {100000, 8},
    {409599, 50}, {409601, 1}, {500000, 32}, {819200, 50}, {1000003, 50},
};

class FilePass : public testing::TestWithParam<SizeCase> {};

TEST_P(FilePass, KeepsLengthPrintsStarsAndDecryptsBack) {
    const SizeCase& c = GetParam();
    TempFolder folder;
    const std::string plain = PatternBytes(c.Size, static_cast<unsigned>(c.Size));
    WriteFileBytes(folder / "plain", plain);

    const RunResult encrypted = RunKelvorn({"e", "plain", "enc", "a key"}, folder.Path());
    const RunResult decrypted = RunKelvorn({"d", "enc", "dec", "a key"}, folder.Path());

    EXPECT_EQ(encrypted.Output, Frame + Stars(c.Stars));
    EXPECT_EQ(encrypted.Status, 0);
    EXPECT_EQ(decrypted.Output, Frame + Stars(c.Stars));
    EXPECT_EQ(decrypted.Status, 0);
    const std::string cipherText = ReadFileBytes(folder / "enc");
    EXPECT_EQ(cipherText.size(), c.Size);
    if (c.Size >= 8) {
        EXPECT_NE(cipherText, plain);
    }
    EXPECT_EQ(ReadFileBytes(folder / "dec"), plain);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FilePass, testing::ValuesIn(SizeCases),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return "Bytes" + std::to_string(info.param.Size);
                         });

TEST(FilePassOutput, LongerExistingOutputIsCutToTheInputsLength) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(100));
    WriteFileBytes(folder / "out", PatternBytes(50000, 7));

    EXPECT_EQ(RunKelvorn({"e", "plain", "out", "k"}, folder.Path()).Status, 0);
    EXPECT_EQ(ReadFileBytes(folder / "out").size(), 100u);
}

TEST(FilePassOutput, WrongKeyGivesSameLengthAndNoMessage) {
    TempFolder folder;
    const std::string plain = PatternBytes(20000);
    WriteFileBytes(folder / "plain", plain);
    RunKelvorn({"e", "plain", "enc", "right"}, folder.Path());

    const RunResult result = RunKelvorn({"d", "enc", "dec", "wrong"}, folder.Path());

    EXPECT_EQ(result.Output, Frame + Stars(2));  // 40 %, then 81 % earns none, then 100 %
    EXPECT_EQ(result.Status, 0);
    const std::string wrong = ReadFileBytes(folder / "dec");
    EXPECT_EQ(wrong.size(), plain.size());
    EXPECT_NE(wrong, plain);
}

}  // namespace
