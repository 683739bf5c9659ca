// What the version-record operations see in a program file, for the platform tests.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/VersionRecord.h"

inline constexpr const char* ProductNamePath = "StringFileInfo\\041103a4\\ProductName";

// What a lookup in the file at path sees: the block's size, then ProductName from the block.
struct Lookup {
    std::size_t Size;
    std::optional<std::string> ProductName;
    bool BlockZero;  // the read left the block all zero bytes
};

inline Lookup LookUp(const std::string& path) {
    Lookup result{VersionBlockSize(path), std::nullopt, true};
    // The block is prefilled with non-zero bytes, so that "left all zero" is visible.
    std::vector<unsigned char> block(std::max<std::size_t>(result.Size, 64), 0xAA);
    ReadVersionBlock(path, block.data(), block.size());
    result.BlockZero = std::all_of(block.begin(), block.end(), [](unsigned char b) { return b == 0; });
    result.ProductName = QueryVersionValue(block.data(), block.size(), ProductNamePath);
    return result;
}
