// The texts table: each entry's cp932 bytes and UTF-8 bytes spell the same text, checked with
// the C library's own converter.
#include <gtest/gtest.h>

#include <iconv.h>

#include "platform/Messages.h"
#include "support/linux/Emulator.h"

namespace {

std::string Cp932ToUtf8(std::string_view cp932) {
    const iconv_t converter = ::iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) return "(no CP932 converter)";
    std::string in(cp932);
    std::string out(in.size() * 4, '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t left = in.size();
    std::size_t room = out.size();
    const std::size_t done = ::iconv(converter, &from, &left, &to, &room);
    ::iconv_close(converter);
    if (done == static_cast<std::size_t>(-1)) return "(not cp932)";
    out.resize(out.size() - room);
    return out;
}

bool HasCp932Converter() {
    const iconv_t converter = ::iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    ::iconv_close(converter);
    return true;
}

TEST(Messages, BothEncodingsSpellTheSameText) {
    // A cross build's C library runs without its character-set modules under the emulator;
    // the table is the same bytes on every processor, and the native build checks it.
    if (Emulated() && !HasCp932Converter()) {
        GTEST_SKIP() << "the emulated C library has no CP932 converter";
    }
    const std::pair<const char*, ConsoleText> entries[] = {
        {"CannotOpenFile", Messages::CannotOpenFile},     {"CannotCreateFile", Messages::CannotCreateFile},
        {"StreamWriteError", Messages::StreamWriteError}, {"StreamReadError", Messages::StreamReadError},
        {"InOutError", Messages::InOutError},             {"OutOfMemory", Messages::OutOfMemory},
        {"FullWidthColon", Messages::FullWidthColon},
    };
    for (const auto& [name, text] : entries) {
        EXPECT_EQ(Cp932ToUtf8(text.ShiftJis), std::string(text.Utf8)) << name;
    }
    EXPECT_EQ(std::string(Messages::OutOfMemory.Utf8), "\u30E1\u30E2\u30EA\u304C\u4E0D\u8DB3\u3057\u3066\u3044\u307E\u3059");
    EXPECT_EQ(std::string(Messages::StreamReadError.Utf8),
              "\u30B9\u30C8\u30EA\u30FC\u30E0\u306E\u8AAD\u307F\u8FBC\u307F\u30A8\u30E9\u30FC");
}

}  // namespace
