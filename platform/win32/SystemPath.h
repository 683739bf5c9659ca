// Names as the Windows file functions take them. The program holds a name in its UTF-8 (see
// WideText.h); a name given as bytes that have no characters in the ANSI code page is held
// as NotTextMark followed by those bytes, so that it names no file and its message still
// shows the bytes given.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr char NotTextMark = '\xFF';  // never a byte of UTF-8

// The name held for bytes in the ANSI code page.
std::string NameFromAnsiBytes(std::string_view bytes);

// The name's UTF-16; none for a name that is not text or holds a NUL.
std::optional<std::wstring> NameUnits(std::string_view name);

// The name made full by GetFullPathNameW, in the \\?\ form when it is 260 units or more, so
// that paths of any length work; none when the name cannot be resolved.
std::optional<std::wstring> FullSystemPath(std::string_view name);

// A device path (\\.\COM1, \\.\NUL, ...), as GetFullPathNameW gives for a device's name.
bool IsDevicePath(std::wstring_view fullPath);
bool IsNullDevicePath(std::wstring_view fullPath);

// For the console's messages: the name's characters, and its bytes in the ANSI code page
// ('?' for a character without a form there). A name that is not text gives its bytes.
std::wstring NameCharacters(std::string_view name);
std::string NameAnsiBytes(std::string_view name);
