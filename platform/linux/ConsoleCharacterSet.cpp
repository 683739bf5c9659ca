// The console's character set on Linux, read from the locale's name. The program never loads
// locale data: a static program cannot, and only this one choice depends on the locale.
#include "platform/ConsoleText.h"

#include <cstdlib>

#include "platform/Text.h"

namespace {

// The locale as the C library would pick it for character types: the first of these that is
// set and not empty.
std::string_view LocaleName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

// "language_TERRITORY.charset@modifier": the part after the first '.', up to any '@'.
std::string_view CharacterSetName(std::string_view locale) {
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view rest = locale.substr(dot + 1);
    return rest.substr(0, rest.find('@'));
}

// The name without '-' and '_', so that "Shift_JIS", "shift-jis" and "SHIFTJIS" compare
// equal once letter case is set aside.
std::string WithoutDashes(std::string_view name) {
    std::string kept;
    for (const char c : name) {
        if (c != '-' && c != '_') kept += c;
    }
    return kept;
}

CharacterSet CharacterSetOfLocale() {
    const std::string name = WithoutDashes(CharacterSetName(LocaleName()));
    for (const char* shiftJis : {"SJIS", "SHIFTJIS", "CP932", "WINDOWS31J", "MSKANJI"}) {
        if (SameText(name, shiftJis)) return CharacterSet::ShiftJis;
    }
    return CharacterSet::Utf8;
}

}  // namespace

CharacterSet ConsoleCharacterSet() {
    static const CharacterSet set = CharacterSetOfLocale();
    return set;
}
