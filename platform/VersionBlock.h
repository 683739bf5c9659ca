// Reading a version block laid out as a Windows version resource stores it, on any platform.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A version block is a tree of nodes. Each node starts on a 4-byte boundary (counted from the
// start of the block) with three little-endian 16-bit words: its whole length in bytes, the
// length of its value, and its type (1 text, 0 binary). Its name follows in UTF-16LE ending in a
// NUL unit, then, on the next 4-byte boundary, its value (text values count UTF-16 units, binary
// ones bytes), then, from the next 4-byte boundary, its children up to the node's end:
//
//   "VS_VERSION_INFO"          binary: the fixed part (52 bytes)
//     "StringFileInfo"
//       "041103A4"             one string table per language and code page
//         "ProductName"        text: "Kelvorn" and a NUL unit
//     "VarFileInfo"
//       "Translation"          binary: language and code page, 16 bits each
//
// Finds the node that queryPath names (names separated by backslashes, empty ones skipped,
// matched without regard to the case of ASCII letters) and gives its text value as bytes, one
// byte per UTF-16 unit, up to the value's length and never past the node's end; a unit outside
// ASCII comes out as '?'. None when a name is missing, the node is binary, or a node on the way
// claims more room than its parent has. Reads only the size bytes at block.
std::optional<std::string> FindVersionBlockText(const unsigned char* block, std::size_t size,
                                                std::string_view queryPath);
