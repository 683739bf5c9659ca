// Splitting a Windows command line into the program's arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The words after the program's own name, by these rules:
// - bytes 1 to 32 separate words; every other byte, high bytes included, belongs to one;
// - a double quote opens a stretch that runs to the next double quote or to the end of the
//   line, in which separators are ordinary bytes; the quotes themselves are dropped, and a
//   word may hold several such stretches anywhere in it;
// - a pair of double quotes at the start of a word is skipped with the separators after it,
//   as often as it occurs, so an empty pair never makes a word;
// - there is no escape character: a backslash is an ordinary byte;
// - the list ends at the first word that comes out empty (the end of the line, or a lone
//   double quote at its very end).
// A NUL byte ends the line. Words have no length limit.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
