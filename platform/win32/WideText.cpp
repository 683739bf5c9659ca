// Conversions between the program's UTF-8, UTF-16 and the code pages of Windows.
#include "platform/win32/WideText.h"

#include <windows.h>

#include "platform/Utf8.h"

namespace {

bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes for U+0080 to U+07FF. For example, U+00E9 gives 0xC0 | 3 = C3, then 0x80 |
        // 0x29 = A9.
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Utf8FromWide(std::wstring_view units) {
    std::string text;
    // Each unit takes at most three bytes, and a pair takes four for two units, so units.size() *
    // 3 is always enough.
    text.reserve(units.size() * 3);  // never outgrown: a key's bytes are not left in freed storage
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The cast through unsigned short keeps each unit in the range 0 to 0xFFFF whatever the
        // sign of wchar_t.
        const unsigned unit = static_cast<unsigned short>(units[i]);
        // Only a high surrogate directly followed by a low one is joined. For example, D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four bytes. An unpaired
        // surrogate goes through AppendUtf8 on its own as three bytes.
        if (IsHighSurrogate(unit) && i + 1 < units.size() &&
            IsLowSurrogate(static_cast<unsigned short>(units[i + 1]))) {
            const unsigned low = static_cast<unsigned short>(units[++i]);
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}

std::optional<std::wstring> WideFromUtf8(std::string_view text) {
    std::wstring units;
    units.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        // Accepted lets the three-byte forms of lone surrogates decode to their own units, so text
        // made by Utf8FromWide from any UTF-16 returns to the same units.
        if (!DecodeUtf8(text, at, c, SurrogateForms::Accepted)) return std::nullopt;
        if (c >= 0x10000) {
            units += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<wchar_t>(c);
        }
    }
    return units;
}

std::optional<std::wstring> WideFromCodePage(std::string_view bytes, unsigned codePage) {
    // An empty input is answered at once, because MultiByteToWideChar fails on a length of zero
    // and would otherwise give none.
    if (bytes.empty()) return std::wstring();
    // With MB_ERR_INVALID_CHARS, a byte sequence that has no character in the code page makes the
    // call return 0, so the result is none rather than a replacement.
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                           static_cast<int>(bytes.size()), nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring units(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), units.data(),
                        length);
    return units;
}

std::string CodePageFromWide(std::wstring_view units, unsigned codePage) {
    if (units.empty()) return {};
    // UTF-8 has a form for every character, and the conversion takes neither flag nor default.
    if (codePage == CP_UTF8) return Utf8FromWide(units);
    // The first call only measures. WC_NO_BEST_FIT_CHARS keeps a character from turning into a
    // look-alike in the code page, and such a character becomes '?' instead.
    const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, units.data(),
                                           static_cast<int>(units.size()), nullptr, 0, "?", nullptr);
    // When even measuring fails, one '?' per unit is returned, so the caller still gets something
    // to show.
    if (length <= 0) return std::string(units.size(), '?');
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, units.data(), static_cast<int>(units.size()), bytes.data(),
                        length, "?", nullptr);
    return bytes;
}

std::size_t WholeCharactersPiece(std::wstring_view units, std::size_t limit) {
    if (units.size() <= limit) return units.size();
    // When the last unit allowed is a high surrogate, the piece stops one short, so the pair
    // starts the next piece. For example, with a limit of 8192 and a high surrogate at 8191, the
    // result is 8191. The limit must be at least 2 so that the piece is never empty.
    return IsHighSurrogate(static_cast<unsigned short>(units[limit - 1])) ? limit - 1 : limit;
}
