// Finding the version record's texts among a program file's bytes, to damage a copy of it.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Where pattern starts inside the program file's bytes; it must occur there once.
inline std::size_t FindOnce(const std::string& bytes, const std::string& pattern) {
    const std::size_t at = bytes.find(pattern);
    EXPECT_NE(at, std::string::npos) << pattern;
    EXPECT_EQ(bytes.find(pattern, at + 1), std::string::npos) << pattern << " is not unique";
    return at;
}

// Where the UTF-16 form of text (with its NUL unit) starts inside the program file's bytes.
inline std::size_t FindUtf16(const std::string& bytes, const std::string& text) {
    std::string pattern;
    for (const char c : text) pattern += {c, '\0'};
    pattern += {'\0', '\0'};
    return FindOnce(bytes, pattern);
}
