// The progress bar's star rule.
#include "fileops/Progress.h"

#include <bit>
#include <limits>

namespace {

__extension__ using Wide = unsigned __int128;

constexpr int SignificandBits = 64;

int BitLength(Wide value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// A positive number Significand / 2^Scale, with 2^63 <= Significand < 2^64.
struct Rounded {
    Wide Significand;
    int Scale;
};

// kept, rounded up when what was dropped is more than half a unit of its last place, or exactly
// half and kept is odd (nearest, ties to even). Rounding up to 2^64 gives 2^63 at the next scale.
Rounded RoundNearestEven(Wide kept, Wide dropped, Wide half, int scale) {
    if (dropped > half || (dropped == half && (kept & 1) != 0)) ++kept;
    if (BitLength(kept) > SignificandBits) return {kept >> 1, scale - 1};
    return {kept, scale};
}

// numerator / denominator, both positive and below 2^63, rounded to 64 significant bits.
Rounded Quotient(std::uint64_t numerator, std::uint64_t denominator) {
    // Scaled so that the integer quotient has exactly 64 bits; the scaled numerator stays
    // below 2^127.
    int scale = SignificandBits - 1 - BitLength(numerator) + BitLength(denominator);
    if ((Wide{numerator} << scale) < (Wide{denominator} << (SignificandBits - 1))) ++scale;
    const Wide scaled = Wide{numerator} << scale;
    // Twice the remainder against the denominator: half the denominator need not be whole.
    return RoundNearestEven(scaled / denominator, 2 * (scaled % denominator), denominator, scale);
}

// Significand / 2^scale times factor, rounded to 64 significant bits.
Rounded Product(Rounded value, std::uint64_t factor) {
    const Wide exact = value.Significand * factor;
    const int excess = BitLength(exact) - SignificandBits;
    if (excess <= 0) return {exact << -excess, value.Scale - excess};
    const Wide dropped = exact & ((Wide{1} << excess) - 1);
    return RoundNearestEven(exact >> excess, dropped, Wide{1} << (excess - 1), value.Scale - excess);
}

}  // namespace

// Integer arithmetic that rounds as x87 extended precision does, so that every processor puts
// the stars in the same places, whatever its long double is.
std::int64_t ProgressBar::Percentage(std::int64_t total, std::int64_t size) {
    if (total <= 0) return 0;
    const Rounded quotient = Quotient(static_cast<std::uint64_t>(total), static_cast<std::uint64_t>(size));
    const Rounded product = Product(quotient, 100);
    // Truncated toward zero. At scale 0 or below the value is 2^63 or more, which only a total
    // some 2^56 times the size would reach: it stays at the largest percentage.
    if (product.Scale <= 0) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(product.Significand >> product.Scale);
}

bool ProgressBar::Advance(std::int64_t bytesRead) {
    RunningTotal += bytesRead;
    if (Size == 0) return false;
    const std::int64_t percentage = Percentage(RunningTotal, Size);
    if (percentage % 2 != 0 || percentage == LastStarPercentage) return false;
    LastStarPercentage = percentage;
    return true;
}
