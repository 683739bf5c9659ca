// The version record on Windows: the VERSIONINFO resource of the program's own file, read
// through the system's version service.
#include "platform/VersionRecord.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/WideText.h"

// The path is held in the program's UTF-8 (see WideText.h), so a folder named in any script
// reaches the file.
std::string ProgramFilePath() {
    // GetModuleFileNameW fills the buffer and cuts the path short when it is too small.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromWide(path);
        }
        path.resize(path.size() * 2);
    }
}

std::size_t VersionBlockSize(const std::string& path) {
    const auto units = WideFromUtf8(path);
    DWORD unused = 0;
    return units ? GetFileVersionInfoSizeW(units->c_str(), &unused) : 0;
}

void ReadVersionBlock(const std::string& path, void* block, std::size_t size) {
    const auto units = WideFromUtf8(path);
    if (!units || !GetFileVersionInfoW(units->c_str(), 0, static_cast<DWORD>(size), block)) {
        std::memset(block, 0, size);
    }
}

// VerQueryValueA writes the ANSI form of a text value into the spare room of the block that
// GetFileVersionInfoSizeW asked for (the same room as the A form asks for), and points there; the length counts that form's bytes,
// its NUL included. Unlike the portable reader it also answers a binary node, with its bytes:
// the program asks for string-table entries only.
std::optional<std::string> QueryVersionValue(const void* block, std::size_t size, std::string_view queryPath) {
    const std::string query(queryPath);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block, query.c_str(), &value, &length) || value == nullptr) return std::nullopt;
    const auto* bytes = static_cast<const char*>(value);
    const auto* end = static_cast<const char*>(block) + size;
    if (bytes < static_cast<const char*>(block) || bytes > end) return std::nullopt;
    return std::string(bytes, std::min<std::size_t>(length, static_cast<std::size_t>(end - bytes)));
}
