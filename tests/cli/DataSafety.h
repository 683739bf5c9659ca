// Runs that must fail without harming the user's files, as tables of cases over one test:
// each system instantiates them with the names it has.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

struct SameFileCase {
    const char* Name;
    const char* OutputPath;  // names "plain" some other way; empty: its absolute path
    // Makes that other name in the folder, beyond the hard link "hard" that every case has.
    void (*Link)(const std::filesystem::path& folder);
};

inline void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.Name; }

inline std::string SameFileCaseName(const testing::TestParamInfo<SameFileCase>& info) { return info.param.Name; }

class InputAsOutput : public testing::TestWithParam<SameFileCase> {};
