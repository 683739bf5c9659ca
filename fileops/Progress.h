// The progress bar of the file pass: one star for each new even percentage of the input read.
#pragma once

#include <cstdint>

class ProgressBar {
public:
    // size: the input's length in bytes. An empty input earns no star.
    explicit ProgressBar(std::int64_t size) : Size(size) {}

    // Counts bytesRead more bytes; true when that earns a star, which is then recorded.
    bool Advance(std::int64_t bytesRead);

    // (total / size) x 100 truncated toward zero, the quotient and the product each rounded
    // to a 64-bit significand (nearest, ties to even): stars fall where they always have, also
    // on exact percentages such as 29 % that binary fractions cannot hold, on every processor.
    // total >= 0, size > 0.
    static std::int64_t Percentage(std::int64_t total, std::int64_t size);

private:
    std::int64_t Size;
    std::int64_t RunningTotal = 0;
    std::int64_t LastStarPercentage = 0;
};
