// The progress bar's star rule.
#include "fileops/Progress.h"

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the star rule needs x87 extended precision (a 64-bit significand)");

std::int64_t ProgressBar::Percentage(std::int64_t total, std::int64_t size) {
    const long double quotient = static_cast<long double>(total) / static_cast<long double>(size);
    const long double product = quotient * 100.0L;
    return static_cast<std::int64_t>(product);
}

bool ProgressBar::Advance(std::int64_t bytesRead) {
    RunningTotal += bytesRead;
    if (Size == 0) return false;
    const std::int64_t percentage = Percentage(RunningTotal, Size);
    if (percentage % 2 != 0 || percentage == LastStarPercentage) return false;
    LastStarPercentage = percentage;
    return true;
}
