// Reading UTF-8 one code point at a time.
#pragma once

#include <cstddef>
#include <string_view>

// Whether the three-byte forms of U+D800 to U+DFFF count. They are no characters, but a
// Windows text can hold an unpaired one, and it is then written in that form.
enum class SurrogateForms { Refused, Accepted };

// Decodes the code point that starts at text[at] and moves at past it. Only the shortest
// form of U+0000 to U+10FFFF is valid. False, with at and codePoint unchanged, for anything
// else: a stray or missing continuation byte, an overlong form, a value above U+10FFFF, or a
// surrogate form unless surrogates accepts it.
bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& codePoint,
                SurrogateForms surrogates = SurrogateForms::Refused);
