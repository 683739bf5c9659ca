// The version record that the program's own file carries: finding the file, reading the
// record's block, and looking up one text value in it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The path of the running program's own file, as the system names it now.
std::string ProgramFilePath();

// The size in bytes of the version block that the file at path carries; 0 when it carries
// none, cannot be read, or is malformed where the block should be found. The file is read
// afresh at every call.
std::size_t VersionBlockSize(const std::string& path);

// Copies the file's version block into block, which holds size bytes (as VersionBlockSize
// gave). When the file cannot be read, or has changed so that the block no longer fits,
// block is left all zero bytes, and every query of it then finds nothing.
void ReadVersionBlock(const std::string& path, void* block, std::size_t size);

// Looks up a text value by its query path, such as "StringFileInfo\041103a4\ProductName",
// matched without regard to the case of ASCII letters. Gives the value's bytes as the record
// holds them, NUL bytes included (on Windows it ends in one), or none when the record lacks
// that path or holds no text there; a block of zero bytes holds nothing. Nothing outside the
// size bytes of block is read.
std::optional<std::string> QueryVersionValue(const void* block, std::size_t size,
                                             std::string_view queryPath);
