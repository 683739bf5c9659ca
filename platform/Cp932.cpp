// Characters into code page 932: Windows' table and six aliases.
#include "platform/Cp932.h"

#include <algorithm>
#include <iterator>

#include "platform/Cp932Table.h"
#include "platform/Utf8.h"
#include "platform/Wipe.h"

namespace {

// Where Windows' input methods type the character on the right of each pair, those of Linux
// and the Mac type the one on the left, which Windows does not convert to cp932: WAVE DASH
// (FULLWIDTH TILDE), DOUBLE VERTICAL LINE (PARALLEL TO), MINUS SIGN (FULLWIDTH HYPHEN-MINUS),
// CENT, POUND and NOT SIGN (their FULLWIDTH forms). Each takes its twin's bytes, so the same
// key typed on either system gives the same bytes.
constexpr Cp932Entry Aliases[] = {
    {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00AC, 0x81CA},
    {0x2016, 0x8161}, {0x2212, 0x817C}, {0x301C, 0x8160},
};

int FormIn(const Cp932Entry* begin, const Cp932Entry* end, char32_t character) {
    const Cp932Entry* entry = std::lower_bound(
        begin, end, character, [](const Cp932Entry& e, char32_t c) { return e.Character < c; });
    return entry != end && entry->Character == character ? entry->Form : -1;
}

}  // namespace

int Cp932Form(char32_t character) {
    if (character > 0xFFFF) return -1;
    const int form = FormIn(Cp932Table, Cp932Table + Cp932TableSize, character);
    return form != -1 ? form : FormIn(std::begin(Aliases), std::end(Aliases), character);
}

bool Cp932FromUtf8(std::string_view utf8, std::string& bytes) {
    WipeString(bytes);
    // No character has more cp932 bytes than UTF-8 bytes, so bytes never grows into new storage
    // and leaves no part of the text behind in the old.
    bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t character;
        const int form = DecodeUtf8(utf8, at, character) ? Cp932Form(character) : -1;
        if (form == -1) {
            WipeString(bytes);
            return false;
        }
        if (form > 0xFF) bytes += static_cast<char>(form >> 8);
        bytes += static_cast<char>(form & 0xFF);
    }
    return true;
}
