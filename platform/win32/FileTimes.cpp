// Last-write times on Windows: the directory entry's FILETIME, in local time as a DOS date-time.
#include "platform/FileTimes.h"

#include <windows.h>

#include "platform/DateTime.h"
#include "platform/win32/SystemPath.h"

namespace {

// The attributes of the entry that name names. Never a directory search: a wildcard would
// find some other file, so a name with one names nothing. Nor a device.
std::optional<WIN32_FILE_ATTRIBUTE_DATA> FindEntry(const std::string& name) {
    // A path given in the \\?\ form keeps its question mark.
    const std::string_view longForm = "\\\\?\\";
    const std::string_view checked =
        std::string_view(name).substr(name.compare(0, longForm.size(), longForm) == 0 ? longForm.size() : 0);
    if (checked.find_first_of("*?<>\"") != std::string_view::npos) return std::nullopt;
    const auto path = FullSystemPath(name);
    if (!path || IsDevicePath(*path)) return std::nullopt;
    WIN32_FILE_ATTRIBUTE_DATA entry{};
    if (!GetFileAttributesExW(path->c_str(), GetFileExInfoStandard, &entry)) return std::nullopt;
    return entry;
}

// The universal time in local time, packed; 0 when it lies outside 1980 to 2107.
// FileTimeToDosDateTime alone is not trusted with the upper bound: some implementations
// accept years up to 2115 and let the year overflow its seven bits.
std::uint32_t LocalDosTime(const FILETIME& universal) {
    FILETIME local{};
    SYSTEMTIME fields{};
    WORD date = 0;
    WORD time = 0;
    if (!FileTimeToLocalFileTime(&universal, &local) || !FileTimeToSystemTime(&local, &fields) ||
        fields.wYear < 1980 || fields.wYear > 2107 || !FileTimeToDosDateTime(&local, &date, &time)) {
        return 0;
    }
    return (static_cast<std::uint32_t>(date) << 16) | time;
}

}  // namespace

bool FileExists(const std::string& name) {
    const auto entry = FindEntry(name);
    return entry && (entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           LocalDosTime(entry->ftLastWriteTime) != 0;
}

std::optional<std::uint32_t> FindLastWriteDosTime(const std::string& name) {
    const auto entry = FindEntry(name);
    if (!entry) return std::nullopt;
    return LocalDosTime(entry->ftLastWriteTime);
}

void SetLastWriteDosTime(const std::string& name, std::uint32_t dosTime) noexcept {
    if (!IsValidDosDateTime(dosTime)) return;
    const auto path = FullSystemPath(name);
    if (!path || IsDevicePath(*path)) return;
    const HANDLE file = CreateFileW(path->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    FILETIME local{};
    FILETIME universal{};
    if (DosDateTimeToFileTime(static_cast<WORD>(dosTime >> 16), static_cast<WORD>(dosTime), &local) &&
        LocalFileTimeToFileTime(&local, &universal)) {
        // Creation and access times are passed as not given, so they stay as they are.
        SetFileTime(file, nullptr, nullptr, &universal);
    }
    CloseHandle(file);
}
