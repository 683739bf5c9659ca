// A key taken as characters on Windows, for a given ANSI code page (platform/win32/KeyBytes.cpp).
#pragma once

#include <string>
#include <string_view>

// The bytes of a key given as characters in utf8 (an unpaired surrogate in its three-byte
// form), with ansiCodePage as the system's ANSI code page: the characters' exact form there
// unless it is 65001 (UTF-8); else their cp932 form; else utf8 as it is.
std::string CharacterKeyBytes(std::string_view utf8, unsigned ansiCodePage);
