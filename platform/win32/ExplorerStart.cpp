// Explorer's own console windows. All four must hold: only this process uses the console; its
// standard input and output are that console; the console has a window; and the parent is
// explorer.exe, started before this process (a parent's number may since have been reused by
// a later process). A command processor, a terminal, a script or a scheduled task fails one.
#include "platform/win32/ExplorerStart.h"

#include <windows.h>
#include <tlhelp32.h>

#include <optional>

namespace {

struct ProcessEntry {
    DWORD Parent = 0;
    bool IsExplorer = false;
};

std::optional<ProcessEntry> FindProcess(DWORD id) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<ProcessEntry> found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID != id) continue;
        found = ProcessEntry{entry.th32ParentProcessID,
                             CompareStringOrdinal(entry.szExeFile, -1, L"explorer.exe", -1, TRUE) == CSTR_EQUAL};
        break;
    }
    CloseHandle(snapshot);
    return found;
}

std::optional<ULONGLONG> StartTime(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return std::nullopt;
    return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

bool ParentIsEarlierExplorer() {
    const auto self = FindProcess(GetCurrentProcessId());
    if (!self) return false;
    const auto parent = FindProcess(self->Parent);
    if (!parent || !parent->IsExplorer) return false;
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, self->Parent);
    if (handle == nullptr) return false;
    const auto parentStart = StartTime(handle);
    CloseHandle(handle);
    const auto ownStart = StartTime(GetCurrentProcess());
    return parentStart && ownStart && *parentStart < *ownStart;
}

bool IsConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

bool StartedFromExplorer() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1 && IsConsole(STD_INPUT_HANDLE) && IsConsole(STD_OUTPUT_HANDLE) &&
           GetConsoleWindow() != nullptr && ParentIsEarlierExplorer();
}
