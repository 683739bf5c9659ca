// Byte-string helpers of the run-time library: formatting and ASCII letter case.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// One value for a "%s" (bytes, unchanged) or a "%d" (signed decimal).
using TextArgument = std::variant<std::string_view, std::int64_t>;

// Replaces each "%s" and "%d" in format with the next argument, in order; "%%" gives "%".
// The result is never cut short. A directive whose argument is missing or of the
// other kind is left as it stands.
std::string FormatText(std::string_view format, std::initializer_list<TextArgument> arguments);

inline std::string FormatText(std::string_view format, std::string_view text) {
    return FormatText(format, {TextArgument(text)});
}
inline std::string FormatText(std::string_view format, std::int64_t number) {
    return FormatText(format, {TextArgument(number)});
}

// Only a to z change; every other byte, the bytes of double-byte characters included, stays.
std::string UpperCase(std::string_view text);

// Equal length and equal bytes once a to z are taken as A to Z on both sides.
bool SameText(std::string_view left, std::string_view right);
