// The star rule against the x87's extended precision, where the rule's rounding comes from:
// the integer arithmetic must give the same percentage for every size and total.
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <random>

#include "fileops/Progress.h"

static_assert(std::numeric_limits<long double>::digits == 64, "the reference needs x87 extended precision");

namespace {

std::int64_t X87Percentage(std::int64_t total, std::int64_t size) {
    const long double quotient = static_cast<long double>(total) / static_cast<long double>(size);
    return static_cast<std::int64_t>(quotient * 100.0L);
}

testing::AssertionResult SameAsX87(std::int64_t total, std::int64_t size) {
    const std::int64_t expected = X87Percentage(total, size);
    const std::int64_t actual = ProgressBar::Percentage(total, size);
    if (actual == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << total << " of " << size << " bytes: " << actual << " %, the x87 gives "
                                       << expected << " %";
}

__extension__ using Wide = unsigned __int128;

// Sizes spread evenly over their bit lengths, 1 to 63, so that small files count as much as huge ones.
class Sizes {
public:
    std::int64_t Next() {
        const int bits = std::uniform_int_distribution<int>(1, 63)(Random);
        const std::uint64_t low = std::uint64_t{1} << (bits - 1);
        return static_cast<std::int64_t>(std::uniform_int_distribution<std::uint64_t>(low, 2 * low - 1)(Random));
    }
    std::int64_t Below(std::int64_t limit) {  // 0 to limit
        return std::uniform_int_distribution<std::int64_t>(0, limit)(Random);
    }
    std::mt19937_64 Random{20261212};
};

TEST(StarRuleX87, EveryTotalOfTheStarTableSizes) {
    for (const std::int64_t size : {1, 7, 8192, 8193, 10000, 12288, 16384, 16385, 100000, 500000, 409599, 409600,
                                    409601, 819200, 819201}) {
        for (std::int64_t total = 0; total <= size; ++total) ASSERT_TRUE(SameAsX87(total, size));
    }
    const std::int64_t huge = 3'000'000'000;
    for (std::int64_t total = 0; total < huge; total += 8192) ASSERT_TRUE(SameAsX87(total, huge));
    ASSERT_TRUE(SameAsX87(huge, huge));
}

TEST(StarRuleX87, EveryTotalOfEverySmallSize) {
    for (std::int64_t size = 1; size <= 1500; ++size) {
        for (std::int64_t total = 0; total <= size; ++total) ASSERT_TRUE(SameAsX87(total, size));
    }
}

TEST(StarRuleX87, RandomSizesAndTotals) {
    Sizes sizes;
    for (int i = 0; i < 4'000'000; ++i) {
        const std::int64_t size = sizes.Next();
        ASSERT_TRUE(SameAsX87(sizes.Below(size), size));
    }
    // A file that grew while it was read counts past its size.
    for (int i = 0; i < 500'000; ++i) {
        const std::int64_t size = sizes.Next() >> 1;
        if (size > 0) {
            ASSERT_TRUE(SameAsX87(sizes.Below(2 * size), size));
        }
    }
}

// Around each whole percentage the product lands just below or just above a whole number,
// where the truncation decides.
TEST(StarRuleX87, TotalsAroundEveryPercentage) {
    Sizes sizes;
    for (int i = 0; i < 5000; ++i) {
        const std::int64_t size = sizes.Next();
        for (int percent = 1; percent <= 100; ++percent) {
            const auto exact = static_cast<std::int64_t>(Wide(size) * percent / 100);
            for (std::int64_t total = exact - 2; total <= exact + 2; ++total) {
                if (total >= 0 && total <= size) {
                    ASSERT_TRUE(SameAsX87(total, size));
                }
            }
        }
    }
}

// Twice the remainder of total x 2^scale / size, the division that the quotient is rounded
// from; the scale gives the quotient 64 bits.
Wide TwiceRemainder(std::int64_t total, std::int64_t size, int scale) {
    return 2 * ((Wide(total) << scale) % Wide(size));
}

// Quotients next to a tie: the division leaves a remainder of (size ± 1) / 2, as close to half
// the size as an odd size allows (an exact tie would need more than 63 significant bits in the
// total). The total is found by halving that remainder modulo the size once per bit of the
// scale; one outside the binade that the scale is for is passed over.
TEST(StarRuleX87, QuotientsNextToATie) {
    Sizes sizes;
    int found = 0;
    while (found < 400'000) {
        const std::int64_t size = sizes.Next() | 1;
        if (size < 3) continue;
        const int binade = static_cast<int>(sizes.Below(3));  // total / size in [2^-(binade+1), 2^-binade)
        const int scale = 64 + binade;
        const auto odd = static_cast<std::uint64_t>(size);
        std::uint64_t total = odd / 2 + static_cast<std::uint64_t>(sizes.Below(1));  // (size - 1) / 2 or (size + 1) / 2
        for (int bit = 0; bit < scale; ++bit) total = total % 2 == 0 ? total / 2 : (total + odd) / 2;
        if (Wide(total) << (binade + 1) < odd || Wide(total) << binade >= odd) continue;
        const Wide twice = TwiceRemainder(static_cast<std::int64_t>(total), size, scale);
        ASSERT_TRUE(twice == odd - 1 || twice == odd + 1) << total << " of " << size;
        ASSERT_TRUE(SameAsX87(static_cast<std::int64_t>(total), size));
        ++found;
    }
}

// Quotients next to a tie whose product lies within a few units of the last place of a whole
// percentage n, where the quotient's rounding decides the truncation. That needs
// 100 x total - n x size = d, a small d, and a size of 2^57 or more. With size prime to 100,
// the remainder is (size ± 1) / 2 when size divides d x 2^(scale+1) ∓ 100: the sizes are the
// quotients of that number by small divisors.
TEST(StarRuleX87, QuotientsNextToATieNextToAWholePercentage) {
    int found = 0;
    for (int binade = 0; binade <= 3; ++binade) {
        const int scale = 64 + binade;
        for (int d = -64; d <= 64; ++d) {
            if (d == 0) continue;
            for (const int side : {-100, 100}) {
                const Wide multiple = (d < 0 ? Wide(-d) << (scale + 1) : Wide(d) << (scale + 1)) + side;
                for (Wide divisor = std::max<Wide>(1, multiple >> 63); divisor <= multiple >> 57; ++divisor) {
                    if (multiple % divisor != 0) continue;
                    const Wide size = multiple / divisor;
                    if (size >> 57 == 0 || size >> 63 != 0 || size % 2 == 0 || size % 5 == 0) continue;
                    for (int percent = 1; percent <= 100; ++percent) {
                        const Wide hundredTotals = size * percent + d;
                        if (hundredTotals % 100 != 0) continue;
                        const auto total = static_cast<std::int64_t>(hundredTotals / 100);
                        if (Wide(total) << (binade + 1) < size || Wide(total) << binade >= size) continue;
                        const Wide twice = TwiceRemainder(total, static_cast<std::int64_t>(size), scale);
                        if (twice != size - 1 && twice != size + 1) continue;
                        ASSERT_TRUE(SameAsX87(total, static_cast<std::int64_t>(size)));
                        ++found;
                    }
                }
            }
        }
    }
    EXPECT_GT(found, 0) << "no such quotient found";
}

// Sizes that are powers of two make the quotient exact, so only the product is rounded. From
// 2^58 on, the product of a total next to a whole percentage can fall exactly halfway between
// two 64-bit significands, right below the whole number: the tie goes to the even one, which is
// the whole number.
TEST(StarRuleX87, ExactQuotientsAroundEveryPercentage) {
    int ties = 0;
    for (int bits = 0; bits <= 62; ++bits) {
        const std::int64_t size = std::int64_t{1} << bits;
        for (int percent = 1; percent <= 100; ++percent) {
            const auto exact = static_cast<std::int64_t>(Wide(size) * percent / 100);
            for (std::int64_t total = exact - 3; total <= exact + 3; ++total) {
                if (total <= 0 || total > size) continue;
                ASSERT_TRUE(SameAsX87(total, size));
                // Does total x 100 lose exactly half a unit of its 64th bit?
                const Wide product = Wide(total) * 100;
                const int dropped = std::bit_width(static_cast<std::uint64_t>(product >> 64));
                if (dropped > 0 && product % (Wide{1} << dropped) == Wide{1} << (dropped - 1)) ++ties;
            }
        }
    }
    EXPECT_GT(ties, 0) << "no product fell on a tie";
}

}  // namespace
