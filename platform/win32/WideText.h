// Text inside the program on Windows is UTF-8, with an unpaired surrogate kept as its own three
// bytes (ED A0 80 to ED BF BF), so that every UTF-16 string the system hands over comes back
// unchanged. These convert between that form, UTF-16 and the system's code pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The UTF-8 form of units; never fails, never replaces anything.
std::string Utf8FromWide(std::wstring_view units);

// The UTF-16 form of text; none when text is not in the program's UTF-8 form.
std::optional<std::wstring> WideFromUtf8(std::string_view text);

// bytes read in codePage; none when a byte sequence has no character there.
std::optional<std::wstring> WideFromCodePage(std::string_view bytes, unsigned codePage);

// units written in codePage without best fit: '?' for a character that has no form there.
std::string CodePageFromWide(std::wstring_view units, unsigned codePage);

// The length of the first piece of units, at most limit (2 or more) long, that does not end
// between the two halves of a character beyond U+FFFF.
std::size_t WholeCharactersPiece(std::wstring_view units, std::size_t limit);
