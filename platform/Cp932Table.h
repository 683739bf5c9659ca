// The cp932 table: each character of the Basic Multilingual Plane that Windows converts to code
// page 932 with best fit off, in code point order (platform/Cp932Table.cpp, generated).
#pragma once

#include <cstddef>
#include <cstdint>

struct Cp932Entry {
    std::uint16_t Character;
    std::uint16_t Form;  // below 0x100 one byte; else the lead byte, then the trail byte
};

extern const Cp932Entry Cp932Table[];
extern const std::size_t Cp932TableSize;
