// Sizes where the star rule is easy to get wrong, with the stars that a pass over each earns:
// the rule inside the pass and the built program seen from outside must agree on every one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

struct StarCase {
    std::int64_t Size;
    std::vector<std::int64_t> Percentages;  // those that earn the stars; empty: only the count is checked
    std::size_t Count;
};

inline void PrintTo(const StarCase& c, std::ostream* os) { *os << c.Size << " bytes"; }

inline std::vector<std::int64_t> EveryEvenPercentage() {
    std::vector<std::int64_t> all;
    for (std::int64_t p = 2; p <= 100; p += 2) all.push_back(p);
    return all;
}

// Pieces are 8192 bytes; a star is earned by each new even percentage read, never by 0 %.
inline const StarCase StarCases[] = {
    {0, {}, 0},
    {1, {100}, 1},
    {7, {100}, 1},
    {8, {100}, 1},
    {8191, {100}, 1},
    {8192, {100}, 1},
    {8193, {100}, 1},                     // 99 %, then 100 %
    {10000, {100}, 1},                    // 81 %, then 100 %
    {12288, {66, 100}, 2},
    {16384, {50, 100}, 2},
    {16385, {100}, 1},                    // 49 %, 99 %, then 100 %
    {100000, {8, 16, 24, 32, 40, 90, 98, 100}, 8},
    {409599, EveryEvenPercentage(), 50},
    {409600, EveryEvenPercentage(), 50},
    {409601, {100}, 1},                   // every percentage before 100 is odd
    {500000, {}, 32},
    {819200, EveryEvenPercentage(), 50},
    {819201, EveryEvenPercentage(), 50},
    {1000003, {}, 50},
};
