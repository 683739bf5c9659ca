// The console's character set, and fixed texts that are written in it.
#pragma once

#include <string>
#include <string_view>

enum class CharacterSet { Utf8, ShiftJis };

// The character set of the console's fixed texts, settled once for the whole run: on Windows
// always Shift-JIS (cp932); on Linux UTF-8, unless the locale names Shift-JIS.
CharacterSet ConsoleCharacterSet();

// A fixed text that is not ASCII, in both character sets. It reads as the console's own
// bytes wherever a text is expected, so a message is raised as Exception(Messages::...).
struct ConsoleText {
    std::string_view Utf8;
    std::string_view ShiftJis;

    std::string_view Bytes() const {
        return ConsoleCharacterSet() == CharacterSet::ShiftJis ? ShiftJis : Utf8;
    }
    operator std::string_view() const { return Bytes(); }
    operator std::string() const { return std::string(Bytes()); }
};
