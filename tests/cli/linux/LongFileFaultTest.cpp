// Write failures in files long enough to be read ahead and written behind: the stars, the
// message and the output are those of a pass that writes each piece before it reads the next.
#include <gtest/gtest.h>

#include <tuple>

#include "cli/Expected.h"
#include "support/RunProgram.h"
#include "support/linux/SmallFileSystem.h"

using namespace Expected;
namespace fs = std::filesystem;

namespace {

constexpr long Piece = 8192;
// 100 pieces: each whole piece is one per cent, so piece k (from 0) brings the total to
// k + 1 per cent, and stars fall on the even ones.
constexpr long FileSize = 100 * Piece;

// The stars shown when the first byte not written is at offset: those of every piece up to
// the one holding that byte, whose star comes before its write.
int StarsUpTo(long firstNotWritten) { return static_cast<int>((firstNotWritten / Piece + 1) / 2); }

struct LimitCase {
    const char* Name;
    long Limit;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.Name; }

// The pipeline's slots are 64 to 256 KiB: the edges of each size are among the limits.
const LimitCase LimitCases[] = {
    {"OneByte", 1},
    {"InsideFirstPiece", 20000},
    {"AtPieceEdge", 20 * Piece},
    {"At64KiB", 65536},
    {"At128KiB", 131072},
    {"At256KiB", 262144},
    {"InsideThirdSlot", 300001},
    {"AllButLastByte", FileSize - 1},
};

class LongFileSizeLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(LongFileSizeLimit, ShowsTheStarsUpToTheFailedPieceAndKeepsThePrefix) {
    const long limit = GetParam().Limit;
    TempFolder folder;
    const std::string plain = PatternBytes(FileSize);
    WriteFileBytes(folder / "plain", plain);
    ASSERT_EQ(RunKelvorn({"e", "plain", "encrypted", "key"}, folder.Path()).Status, 0);
    const std::string encrypted = ReadFileBytes(folder / "encrypted");

    for (const auto& [mode, input, expected] :
         {std::tuple{"e", "plain", &encrypted}, std::tuple{"d", "encrypted", &plain}}) {
        const RunResult result = RunKelvorn({mode, input, "out", "key"}, folder.Path(),
                                            {.Input = "", .CloseOutputEarly = false, .FileSizeLimit = limit});
        EXPECT_EQ(result.Output, Frame + Stars(StarsUpTo(limit)) + WriteError) << mode;
        EXPECT_EQ(result.Status, 1) << mode;
        EXPECT_EQ(ReadFileBytes(folder / "out"), expected->substr(0, static_cast<std::size_t>(limit))) << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, LongFileSizeLimit, testing::ValuesIn(LimitCases),
                         [](const testing::TestParamInfo<LimitCase>& info) { return info.param.Name; });

TEST(LongFileFullFileSystem, ShowsTheStarsUpToTheFailedPieceAndKeepsWhatWasStored) {
    TempFolder folder;
    const std::string plain = PatternBytes(FileSize);
    WriteFileBytes(folder / "plain", plain);
    ASSERT_EQ(RunKelvorn({"e", "plain", "encrypted", "key"}, folder.Path()).Status, 0);
    const std::string encrypted = ReadFileBytes(folder / "encrypted");
    SmallFileSystem small(folder / "small");
    if (!small.Mounted) {
        GTEST_SKIP() << "no small file system can be mounted here (" << small.Failure
                     << "); the file-size limits cover a write that fails";
    }

    for (const auto& [mode, input, expected] :
         {std::tuple{"e", "plain", &encrypted}, std::tuple{"d", "encrypted", &plain}}) {
        const RunResult result = RunKelvorn({mode, input, "small/out", "key"}, folder.Path());

        const std::string stored = ReadFileBytes(folder / "small" / "out");
        ASSERT_LT(stored.size(), plain.size()) << mode;
        EXPECT_EQ(result.Output, Frame + Stars(StarsUpTo(static_cast<long>(stored.size()))) + WriteError) << mode;
        EXPECT_EQ(result.Status, 1) << mode;
        EXPECT_EQ(stored, expected->substr(0, stored.size())) << mode;
        fs::remove(folder / "small" / "out");
    }
}

}  // namespace
