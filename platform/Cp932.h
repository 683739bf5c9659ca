// Characters in code page 932, by the one table that the program carries on every system, so
// that a key written as text has the same bytes on Linux as on a Japanese Windows.
#pragma once

#include <string>
#include <string_view>

// The cp932 form of character: below 0x100 one byte, else the lead byte then the trail byte;
// -1 when it has none. It is Windows' own form with best fit off, and for six characters that
// Linux and Mac input methods type where Windows types a twin (WAVE DASH for FULLWIDTH TILDE,
// and so on) the twin's form.
int Cp932Form(char32_t character);

// Sets bytes to the cp932 form of utf8 when utf8 is valid UTF-8 (surrogate forms are not) and
// every character has a form. Otherwise returns false with bytes empty. Since the text may be
// a key, bytes is wiped first and then filled without moving, and is wiped on failure.
bool Cp932FromUtf8(std::string_view utf8, std::string& bytes);
