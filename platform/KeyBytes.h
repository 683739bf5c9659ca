// A key's bytes: the key text as the Blowfish key takes it. A key written as text stands for
// its cp932 bytes, so that the same key opens the same file on Linux and on a Japanese Windows;
// no key is ever changed into another by a replacement character or a best-fit letter.
#pragma once

#include <string>
#include <string_view>

// How a key's text reached the program: as the bytes given (Linux, and Windows answers
// that come from a pipe or a file), or as characters, held in UTF-8 (Windows' Unicode
// command line and console).
enum class KeyTextForm { Bytes, Characters };

// The bytes that the key text stands for as a Blowfish key. Every copy made on the way is
// wiped; the caller wipes the result.
//  - Linux: in a Shift-JIS locale the bytes as given. Otherwise valid UTF-8 whose every
//    character has a cp932 form becomes those bytes; any other text is used as given, whole.
//  - Windows: bytes as given. Characters: their form in the ANSI code page when they have an
//    exact one there (not when that code page is UTF-8), else their cp932 form, else UTF-8.
std::string KeyBytes(std::string_view text, KeyTextForm form);
