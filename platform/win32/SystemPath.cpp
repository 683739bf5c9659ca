// Names into the paths of the Windows file functions.
#include "platform/win32/SystemPath.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace {

constexpr std::size_t LongPathFrom = 260;

bool StartsWith(std::wstring_view text, std::wstring_view start) {
    return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

// The mark is never a byte of UTF-8, so a leading 0xFF can only come from NameFromAnsiBytes
// keeping bytes that had no characters.
bool IsNotText(std::string_view name) { return !name.empty() && name.front() == NotTextMark; }

}  // namespace

// The bytes are read strictly in the ANSI code page; when any sequence has no character there, the
// raw bytes are kept behind NotTextMark instead of being replaced.
std::string NameFromAnsiBytes(std::string_view bytes) {
    if (const auto units = WideFromCodePage(bytes, GetACP())) return Utf8FromWide(*units);
    return NotTextMark + std::string(bytes);
}

std::optional<std::wstring> NameUnits(std::string_view name) {
    // A name with a NUL is refused because its UTF-16 goes to the system as a NUL-ended string,
    // which would cut it short and name another file.
    if (IsNotText(name) || name.find('\0') != std::string_view::npos) return std::nullopt;
    return WideFromUtf8(name);
}

std::optional<std::wstring> FullSystemPath(std::string_view name) {
    const auto units = NameUnits(name);
    if (!units || units->empty()) return std::nullopt;
    // GetFullPathNameW returns the length without the NUL when the buffer is big enough, and
    // otherwise the size it needs with the NUL. For a 300-unit path the first call returns 301,
    // the buffer grows to 301, and the next call returns 300, which ends the loop.
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(units->c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return std::nullopt;
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);  // the size asked for, its NUL included
    }
    if (full.size() < LongPathFrom || StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\")) return full;
    // A UNC path \\server\share\... becomes \\?\UNC\server\share\..., since the long form of a
    // network path drops the leading two backslashes.
    if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

bool IsDevicePath(std::wstring_view fullPath) { return StartsWith(fullPath, L"\\\\.\\"); }

bool IsNullDevicePath(std::wstring_view fullPath) {
    // \\.\NUL is exactly seven units; its last three are compared without regard to case, so
    // \\.\nul also counts.
    return fullPath.size() == 7 && IsDevicePath(fullPath) &&
           CompareStringOrdinal(fullPath.data() + 4, 3, L"NUL", 3, TRUE) == CSTR_EQUAL;
}

std::wstring NameCharacters(std::string_view name) {
    if (const auto units = NameUnits(name)) return *units;
    if (IsNotText(name)) name.remove_prefix(1);
    // The bytes had no characters: they show as the code page's replacements, in the message only.
    std::wstring shown(name.size(), L'\0');
    const int length = MultiByteToWideChar(GetACP(), 0, name.data(), static_cast<int>(name.size()), shown.data(),
                                           static_cast<int>(shown.size()));
    // A failed conversion returns 0, which leaves the text empty rather than cut at a wrong
    // length.
    shown.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return shown;
}

std::string NameAnsiBytes(std::string_view name) {
    if (const auto units = NameUnits(name)) return CodePageFromWide(*units, GetACP());
    if (IsNotText(name)) name.remove_prefix(1);
    return std::string(name);
}
