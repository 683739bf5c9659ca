// Copies of the built program whose version record was removed or damaged, as a table of
// cases over one test: each system makes its copies in its own way and instantiates it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

struct RecordCopyCase {
    const char* Name;
    std::function<void(const std::filesystem::path& copy)> Make;  // writes the copy
    std::string Release, Notice;                                   // lines 2 and 3 of its banner
};

inline void PrintTo(const RecordCopyCase& c, std::ostream* os) { *os << c.Name; }

inline std::string RecordCopyCaseName(const testing::TestParamInfo<RecordCopyCase>& info) { return info.param.Name; }

// Writes copy as the built program's bytes after change.
void WriteChangedCopy(const std::filesystem::path& copy, const std::function<void(std::string& program)>& change);

class DamagedRecord : public testing::TestWithParam<RecordCopyCase> {};
