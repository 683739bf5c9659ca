// The dialogue of a run as a table of cases over one test: what each system adds to the
// common table (its own line-end rule) it instantiates in its own folder.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

struct DialogueCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Input;   // standard input, which then ends
    std::string Output;  // all of standard output
    int Status;
    bool CreatesOutput;  // whether the file "out" exists afterwards
};

inline void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.Name; }

inline std::string DialogueCaseName(const testing::TestParamInfo<DialogueCase>& info) { return info.param.Name; }

// "plain" exists (1000 bytes); "out" does not, until a pass creates it.
class Dialogue : public testing::TestWithParam<DialogueCase> {};
