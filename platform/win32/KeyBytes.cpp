// A key's bytes on Windows, where a key given as characters must get the bytes that the
// earlier, ANSI program took from the same command line, wherever there are such bytes.
#include "platform/KeyBytes.h"

#include <windows.h>

#include "platform/Cp932.h"
#include "platform/Utf8.h"
#include "platform/Wipe.h"
#include "platform/win32/CharacterKeyBytes.h"

namespace {

// A wide copy of a key is a key: wiped like a string (see WipeString).
struct WideKey {
    std::wstring Text;
    ~WideKey() {
        Text.resize(Text.capacity());
        WipeBytes(Text.data(), Text.size() * sizeof(wchar_t));
    }
};

// UTF-16 of utf8, unpaired surrogates included; false when utf8 is not such UTF-8.
bool Widen(std::string_view utf8, std::wstring& wide) {
    wide.reserve(utf8.size());  // never more units than bytes: no copy left behind by growing
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c;
        if (!DecodeUtf8(utf8, at, c, SurrogateForms::Accepted)) return false;
        if (c > 0xFFFF) {
            wide += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(c);
        }
    }
    return true;
}

// The characters' form in codePage, when converting there with no best fit and back with no
// invalid byte gives the very same characters; otherwise false with bytes wiped.
bool ExactForm(const std::wstring& wide, unsigned codePage, std::string& bytes) {
    const int units = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr, 0,
                                         nullptr, &usedDefault);
    if (size <= 0 || usedDefault) return false;
    bytes.resize(static_cast<std::size_t>(size));
    const bool converted = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), units, bytes.data(),
                                               size, nullptr, &usedDefault) == size && !usedDefault;
    WideKey back;
    if (converted) {
        const int backUnits = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
        if (backUnits > 0) {
            back.Text.resize(static_cast<std::size_t>(backUnits));
            MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, back.Text.data(), backUnits);
        }
    }
    if (converted && back.Text == wide) return true;
    WipeString(bytes);
    return false;
}

}  // namespace

std::string CharacterKeyBytes(std::string_view utf8, unsigned ansiCodePage) {
    std::string bytes;
    if (ansiCodePage != CP_UTF8) {
        WideKey wide;
        if (Widen(utf8, wide.Text) && !wide.Text.empty() && ExactForm(wide.Text, ansiCodePage, bytes)) return bytes;
    }
    if (Cp932FromUtf8(utf8, bytes)) return bytes;
    bytes.assign(utf8);
    return bytes;
}

std::string KeyBytes(std::string_view text, KeyTextForm form) {
    if (form == KeyTextForm::Characters) return CharacterKeyBytes(text, GetACP());
    return std::string(text);
}
