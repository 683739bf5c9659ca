// The usage banner, with the product's name, version, legal notice and web address read from
// the version record that the program's own file carries.
#pragma once

#include <array>
#include <string>
#include <string_view>

// The only names GetVersionString looks up, spelt as the lookup queries them. Entry 6 reads
// "LegalTradeMarks" while the record holds "LegalTrademarks": the record matches names
// without regard to case, so the query still reaches it.
inline constexpr std::array<std::string_view, 10> VersionKeys = {
    "CompanyName",  "FileDescription",  "FileVersion", "InternalName",   "LegalCopyright",
    "LegalTradeMarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments",
};

// The value of key in the program file's string table "041103a4", up to its first NUL byte.
// key matches an entry of VersionKeys when they are equal once ASCII a-z are taken as A-Z;
// any other key gives "" without a lookup. A missing record, key or value gives "", never a
// failure. The file is read afresh at every call.
std::string GetVersionString(std::string_view key);

// Writes the banner to standard output: an empty line, "<product>: Release <version>",
// "<copyright> <web address>", an empty line, the four usage lines, and two empty lines.
// A failed write raises the console's I/O error.
void ShowUsage();

// Writes the banner's two lines of name and release, and of notice and web address.
void ShowVersion();
