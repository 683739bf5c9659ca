// The star rule, run over the pieces a file pass reads.
#include <gtest/gtest.h>

#include <algorithm>

#include "fileops/PassEnds.h"
#include "fileops/Progress.h"
#include "support/StarCases.h"

namespace {

// The percentages that earn stars while a pass reads size bytes in pieces of PieceSize,
// its last turn reading nothing.
std::vector<std::int64_t> StarPercentages(std::int64_t size) {
    ProgressBar bar(size);
    std::vector<std::int64_t> stars;
    std::int64_t total = 0;
    for (;;) {
        const std::int64_t count = std::min<std::int64_t>(PieceSize, size - total);
        total += count;
        if (bar.Advance(count)) stars.push_back(ProgressBar::Percentage(total, size));
        if (count == 0) return stars;
    }
}

class StarRule : public testing::TestWithParam<StarCase> {};

TEST_P(StarRule, EarnsStarsAtEvenPercentages) {
    const StarCase& c = GetParam();
    const auto stars = StarPercentages(c.Size);
    EXPECT_EQ(stars.size(), c.Count);
    if (!c.Percentages.empty()) {
        EXPECT_EQ(stars, c.Percentages);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StarRule, testing::ValuesIn(StarCases),
                         [](const testing::TestParamInfo<StarCase>& info) {
                             return "Bytes" + std::to_string(info.param.Size);
                         });

TEST(StarRule, EarnsEveryEvenPercentageBeyondThirtyTwoBitSizes) {
    EXPECT_EQ(StarPercentages(3'000'000'000), EveryEvenPercentage());
}

TEST(StarRule, EveryLargeInputEndsOnOneHundred) {
    for (std::int64_t size = 819200; size < 819200 + 5000; size += 7) {
        const auto stars = StarPercentages(size);
        ASSERT_EQ(stars.size(), 50u) << size;
        ASSERT_EQ(stars.back(), 100) << size;
    }
}

TEST(StarRule, PercentageIsTruncatedInExtendedPrecision) {
    // Exact percentages whose quotient has no binary form land on one side or the other of
    // the whole number depending on the precision: these pairs tell a 64-bit significand
    // from a 53-bit one (which gives 28, 56 and 53).
    EXPECT_EQ(ProgressBar::Percentage(29, 100), 29);
    EXPECT_EQ(ProgressBar::Percentage(57, 100), 57);
    EXPECT_EQ(ProgressBar::Percentage(53, 100), 52);
    EXPECT_EQ(ProgressBar::Percentage(59, 100), 58);
    EXPECT_EQ(ProgressBar::Percentage(8191, 8192), 99);
    EXPECT_EQ(ProgressBar::Percentage(8192, 8192), 100);
}

}  // namespace
