// The file pass seen from outside: lengths, round trips, stars, overwriting, timestamps.
#include <gtest/gtest.h>

#include <chrono>

#include "cli/Expected.h"
#include "support/RunProgram.h"
#include "support/StarCases.h"

using namespace Expected;

namespace {

// Each parameter gives a file Size and the Count of stars that a pass over that many bytes prints.
class FilePass : public testing::TestWithParam<StarCase> {};

TEST_P(FilePass, KeepsLengthPrintsStarsAndDecryptsBack) {
    const StarCase& c = GetParam();
    TempFolder folder;
    const std::string plain = PatternBytes(static_cast<std::size_t>(c.Size), static_cast<unsigned>(c.Size));
    WriteFileBytes(folder / "plain", plain);

    const RunResult encrypted = RunKelvorn({"e", "plain", "enc", "a key"}, folder.Path());
    const RunResult decrypted = RunKelvorn({"d", "enc", "dec", "a key"}, folder.Path());

    // Encrypting and decrypting the same length print the same Count of stars, so the bar depends
    // on the length alone and not on the direction or the content.
    EXPECT_EQ(encrypted.Output, Frame + Stars(static_cast<int>(c.Count)));
    EXPECT_EQ(encrypted.Status, 0);
    EXPECT_EQ(decrypted.Output, Frame + Stars(static_cast<int>(c.Count)));
    EXPECT_EQ(decrypted.Status, 0);
    const std::string cipherText = ReadFileBytes(folder / "enc");
    // The pass keeps the length exactly: there is no header, padding or trailer.
    EXPECT_EQ(cipherText.size(), static_cast<std::size_t>(c.Size));
    // Only inputs of at least 8 bytes must differ from their plaintext; shorter ones are checked
    // for length and round trip alone.
    if (c.Size >= 8) {
        EXPECT_NE(cipherText, plain);
    }
    EXPECT_EQ(ReadFileBytes(folder / "dec"), plain);
}

// Each test is named after its size, for example Bytes100, so the sizes in StarCases must be
// distinct, since gtest rejects duplicate test names.
INSTANTIATE_TEST_SUITE_P(Sizes, FilePass, testing::ValuesIn(StarCases),
                         [](const testing::TestParamInfo<StarCase>& info) {
                             return "Bytes" + std::to_string(info.param.Size);
                         });

TEST(FilePassOutput, LongerExistingOutputIsCutToTheInputsLength) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(100));
    WriteFileBytes(folder / "out", PatternBytes(50000, 7));

    EXPECT_EQ(RunKelvorn({"e", "plain", "out", "k"}, folder.Path()).Status, 0);
    // The 50000 bytes already in "out" must not survive past the 100 bytes written.
    EXPECT_EQ(ReadFileBytes(folder / "out").size(), 100u);
}

TEST(FilePassOutput, WrongKeyGivesSameLengthAndNoMessage) {
    TempFolder folder;
    const std::string plain = PatternBytes(20000);
    WriteFileBytes(folder / "plain", plain);
    RunKelvorn({"e", "plain", "enc", "right"}, folder.Path());

    // Nothing checks the key: a wrong one decrypts to bytes of the right length, with status 0 and
    // no message.
    const RunResult result = RunKelvorn({"d", "enc", "dec", "wrong"}, folder.Path());

    EXPECT_EQ(result.Output, Frame + Stars(2));  // 40 %, then 81 % earns none, then 100 %
    EXPECT_EQ(result.Status, 0);
    const std::string wrong = ReadFileBytes(folder / "dec");
    EXPECT_EQ(wrong.size(), plain.size());
    EXPECT_NE(wrong, plain);
}

}  // namespace
