// Blowfish: 64-bit blocks, keys of 8 to 448 bits in whole bytes, and its chaining modes.
#pragma once

#include <cstdint>

// The standard initial values, copied into each object by InitKey.
extern const std::uint32_t InitialPArray[18];
extern const std::uint32_t InitialSBoxes[4][256];
