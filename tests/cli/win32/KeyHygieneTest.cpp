// No copy of the key that kelvorn.exe makes outlives the job. The test starts it as a debuggee
// and stops it where every way out ends, at the entry of ntdll's RtlExitUserProcess (once the
// run-time's exit has destroyed the static objects; by the exit event Wine lets no memory be
// read), then reads every committed page it has and looks for runs of the key in every form the
// program makes or might make: UTF-8, UTF-16, the code page's bytes, each also upper- and
// lower-cased.
//
// Windows itself keeps the command line for the whole life of the process: as UTF-16 in the
// process's parameter block, where other processes read it, and as ANSI bytes beside it. Those
// copies are not kelvorn's to wipe; they are told apart by the words around the key ("out"
// before it, "-ts" after it), which no copy of kelvorn's own holds in those forms, and one must
// be found: it shows that the memory could still be read.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/win32/AnsiCodePage.h"
#include "support/RunProgram.h"
#include "support/Watchdog.h"

namespace {

// "Ab秘Cd密Ef鍵Gh丨IjⅰKl錠Mn扉Op鎖Qr": every run of eight bytes in any form holds a letter and
// part of a kanji, so that no form is found as part of another. It is long enough that a freed
// copy keeps runs of it beside the heap's own words at the start of the block.
const std::string KeyUtf8 = "Ab\xE7\xA7\x98" "Cd\xE5\xAF\x86" "Ef\xE9\x8D\xB5" "Gh\xE4\xB8\xA8" "Ij\xE2\x85\xB0"
                            "Kl\xE9\x8C\xA0" "Mn\xE6\x89\x89" "Op\xE9\x8E\x96" "Qr";
const std::string KeyCp932 = "Ab\x94\xE9" "Cd\x96\xA7" "Ef\x8C\xAE" "Gh\xFA\x68" "Ij\xFA\x40" "Kl\x8F\xF9" "Mn\x94\xE0"
                             "Op\x8D\xBD" "Qr";

std::string Utf16Bytes(const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                                             static_cast<int>(utf8.size()), wide.data(),
                                                             static_cast<int>(wide.size()))));
    return std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
}

// ASCII letters only, as the program's own case changes go; in UTF-16 only whole units below 0x80.
std::string WithLetterCase(std::string text, bool upper, bool utf16) {
    for (std::size_t i = 0; i < text.size(); i += utf16 ? 2 : 1) {
        if (utf16 && text[i + 1] != '\0') continue;
        char& c = text[i];
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

struct KeyForm {
    std::string Name;
    std::string Bytes;
};

std::vector<KeyForm> Forms() {
    std::vector<KeyForm> forms;
    const KeyForm plain[] = {{"cp932", KeyCp932}, {"UTF-8", KeyUtf8}, {"UTF-16", Utf16Bytes(KeyUtf8)}};
    for (const KeyForm& form : plain) {
        const bool utf16 = form.Name == "UTF-16";
        forms.push_back(form);
        forms.push_back({"upper-cased " + form.Name, WithLetterCase(form.Bytes, true, utf16)});
        forms.push_back({"lower-cased " + form.Name, WithLetterCase(form.Bytes, false, utf16)});
    }
    return forms;
}

// The system's copies of the command line around the key, in its UTF-16 and ANSI forms, with
// a blank (the lines) or a NUL (argv) between the words: the key lies between Before and After.
struct SystemCopy {
    std::string Bytes;
    std::size_t Before = 0, After = 0;
};

std::vector<SystemCopy> SystemCopies() {
    std::vector<SystemCopy> copies;
    for (const bool utf16 : {false, true}) {
        for (const char blank : {' ', '\0'}) {
            const std::string separator(1, blank);
            const std::string before = utf16 ? Utf16Bytes("out" + separator) : "out" + separator;
            const std::string after = utf16 ? Utf16Bytes(separator + "-ts") : separator + "-ts";
            copies.push_back({before + (utf16 ? Utf16Bytes(KeyUtf8) : KeyCp932) + after, before.size(), after.size()});
        }
    }
    return copies;
}

constexpr std::size_t MinimumTrace = 8;

struct KeyTrace {
    std::string Form;
    std::uintptr_t Address = 0;
    std::size_t Length = 0;
    std::size_t KeyOffset = 0;
    std::string Around;  // the bytes just before and after it, to tell whose copy it is
};

void PrintTo(const KeyTrace& trace, std::ostream* os) {
    *os << trace.Length << " bytes of the " << trace.Form << " key from byte " << trace.KeyOffset << " at 0x"
        << std::hex << trace.Address << std::dec << " amid " << testing::PrintToString(trace.Around);
}

struct Scan {
    std::vector<KeyTrace> Traces;  // kelvorn's own
    std::size_t SystemCopiesFound = 0;
    std::size_t BytesRead = 0;
};

// Every window of eight bytes of every form is looked up at every byte of memory, then each hit
// grown to its full run.
void ScanRegion(const std::string& memory, std::uintptr_t base, const std::vector<KeyForm>& forms, Scan& scan) {
    std::vector<std::pair<std::size_t, std::size_t>> excluded;  // key ranges inside a system copy
    for (const SystemCopy& copy : SystemCopies()) {
        for (std::size_t at = memory.find(copy.Bytes); at != std::string::npos; at = memory.find(copy.Bytes, at + 1)) {
            excluded.emplace_back(at + copy.Before, at + copy.Bytes.size() - copy.After);
            ++scan.SystemCopiesFound;
        }
    }
    std::unordered_multimap<std::string, std::pair<std::size_t, std::size_t>> windows;  // form, offset
    for (std::size_t f = 0; f < forms.size(); ++f) {
        for (std::size_t i = 0; i + MinimumTrace <= forms[f].Bytes.size(); ++i) {
            windows.emplace(forms[f].Bytes.substr(i, MinimumTrace), std::make_pair(f, i));
        }
    }
    bool first[256] = {};
    for (const auto& [window, where] : windows) first[static_cast<unsigned char>(window[0])] = true;
    std::map<std::pair<std::size_t, std::size_t>, KeyTrace> found;  // by start and form
    for (std::size_t at = 0; at + MinimumTrace <= memory.size(); ++at) {
        if (!first[static_cast<unsigned char>(memory[at])]) continue;
        const auto [begin, end] = windows.equal_range(memory.substr(at, MinimumTrace));
        for (auto hit = begin; hit != end; ++hit) {
            const auto [f, offset] = hit->second;
            const std::string& key = forms[f].Bytes;
            std::size_t start = at, keyStart = offset, stop = at + MinimumTrace, keyStop = offset + MinimumTrace;
            while (start > 0 && keyStart > 0 && memory[start - 1] == key[keyStart - 1]) --start, --keyStart;
            while (stop < memory.size() && keyStop < key.size() && memory[stop] == key[keyStop]) ++stop, ++keyStop;
            bool system = false;
            for (const auto& [from, to] : excluded) system = system || (start >= from && stop <= to);
            if (system) continue;
            const std::string around = memory.substr(start < 16 ? 0 : start - 16, (stop - start) + 32);
            found.emplace(std::make_pair(start, f), KeyTrace{forms[f].Name, base + start, stop - start, keyStart, around});
        }
    }
    for (const auto& [where, trace] : found) scan.Traces.push_back(trace);
}

// All committed memory that may be read, the program's image included.
Scan ScanProcess(HANDLE process) {
    const std::vector<KeyForm> forms = Forms();
    Scan scan;
    MEMORY_BASIC_INFORMATION region{};
    for (auto* at = static_cast<char*>(nullptr); VirtualQueryEx(process, at, &region, sizeof region) == sizeof region;
         at = static_cast<char*>(region.BaseAddress) + region.RegionSize) {
        const DWORD unreadable = PAGE_NOACCESS | PAGE_GUARD;
        if (region.State != MEM_COMMIT || (region.Protect & unreadable) != 0 || region.Protect == 0) continue;
        std::string memory(region.RegionSize, '\0');
        SIZE_T got = 0;
        if (!ReadProcessMemory(process, region.BaseAddress, memory.data(), memory.size(), &got)) continue;
        memory.resize(got);
        scan.BytesRead += got;
        ScanRegion(memory, reinterpret_cast<std::uintptr_t>(region.BaseAddress), forms, scan);
    }
    return scan;
}

struct Debuggee {
    DWORD Status = 0;
    bool Scanned = false;
    Scan AtTheEnd;
};

// kelvorn.exe under this thread as its debugger, its console text into a pipe that is read
// only at the end: the little it writes fits in the pipe.
Debuggee RunAndScanAtExit(const std::wstring& arguments, const std::string& input, const TempFolder& folder) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE inputRead, inputWrite, outputRead, outputWrite;
    if (!CreatePipe(&inputRead, &inputWrite, &inherit, 0) || !CreatePipe(&outputRead, &outputWrite, &inherit, 0)) {
        throw std::runtime_error("CreatePipe");
    }
    SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
    DWORD written = 0;
    WriteFile(inputWrite, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    CloseHandle(inputWrite);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inputRead;
    startup.hStdOutput = outputWrite;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    std::wstring line = L"\"" + BuiltProgram().wstring() + L"\" " + arguments;
    const std::wstring directory = folder.Path().wstring();
    // A debuggee otherwise gets Windows' checking heap, which fills freed blocks and so would
    // hide a copy freed unwiped.
    SetEnvironmentVariableW(L"_NO_DEBUG_HEAP", L"1");
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                        directory.c_str(), &startup, &child)) {
        throw std::runtime_error("CreateProcessW");
    }
    CloseHandle(inputRead);
    CloseHandle(outputWrite);
    const Watchdog watchdog(StepTimeLimit(), [&] { TerminateProcess(child.hProcess, 1); });

    // The end of every way out, after the C run-time's exit: ntdll, which lies at the same
    // address in every process. Its first byte becomes a breakpoint as soon as it can be written.
    auto* const exitCall = reinterpret_cast<BYTE*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlExitUserProcess"));
    if (exitCall == nullptr) throw std::runtime_error("RtlExitUserProcess");
    BYTE original = 0;
    bool armed = false;
    Debuggee debuggee;
    for (bool running = true; running;) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, INFINITE)) break;
        if (!armed && ReadProcessMemory(child.hProcess, exitCall, &original, 1, nullptr)) {
            const BYTE breakpoint = 0xCC;
            armed = WriteProcessMemory(child.hProcess, exitCall, &breakpoint, 1, nullptr) &&
                    FlushInstructionCache(child.hProcess, exitCall, 1);
        }
        DWORD answer = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile != nullptr) CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile != nullptr) CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT: {
            const EXCEPTION_RECORD& exception = event.u.Exception.ExceptionRecord;
            if (exception.ExceptionAddress == exitCall && !debuggee.Scanned) {
                // Looked at, then let go on from the restored instruction.
                debuggee.AtTheEnd = ScanProcess(child.hProcess);
                debuggee.Scanned = true;
                WriteProcessMemory(child.hProcess, exitCall, &original, 1, nullptr);
                FlushInstructionCache(child.hProcess, exitCall, 1);
                HANDLE thread = OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, event.dwThreadId);
                CONTEXT context{};
                context.ContextFlags = CONTEXT_CONTROL;
                if (thread == nullptr || !GetThreadContext(thread, &context)) throw std::runtime_error("GetThreadContext");
                context.Rip = reinterpret_cast<DWORD64>(exitCall);
                SetThreadContext(thread, &context);
                CloseHandle(thread);
            } else if (exception.ExceptionCode != EXCEPTION_BREAKPOINT) {
                answer = DBG_EXCEPTION_NOT_HANDLED;  // the program's own, not the loader's
            }
            break;
        }
        case EXIT_PROCESS_DEBUG_EVENT:
            running = false;
            break;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &debuggee.Status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    CloseHandle(outputRead);
    return debuggee;
}

struct HygieneCase {
    const char* Name;
    bool OnCommandLine;  // else typed through a pipe, as the code page's bytes
};

void PrintTo(const HygieneCase& c, std::ostream* os) { *os << c.Name; }

class KeyHygiene : public testing::TestWithParam<HygieneCase> {};

TEST_P(KeyHygiene, NoCopyOfTheKeyOutlivesTheJob) {
    REQUIRE_ANSI_CODE_PAGE(JapaneseCodePage);
    const HygieneCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(20000));

    const std::string key = Utf16Bytes(KeyUtf8);
    const std::wstring arguments =
        c.OnCommandLine ? L"e plain out " + std::wstring(reinterpret_cast<const wchar_t*>(key.data()), key.size() / 2) + L" -ts"
                        : L"e plain out -ts";
    const Debuggee kelvorn = RunAndScanAtExit(arguments, c.OnCommandLine ? "" : KeyCp932 + "\r\n", folder);

    EXPECT_EQ(kelvorn.Status, 0u);
    EXPECT_EQ(ReadFileBytes(folder / "out").size(), 20000u);
    ASSERT_TRUE(kelvorn.Scanned) << "kelvorn.exe did not stop at its exit";
    ASSERT_GT(kelvorn.AtTheEnd.BytesRead, 0u) << "none of its memory could be read at its exit";
    if (c.OnCommandLine) {
        EXPECT_GT(kelvorn.AtTheEnd.SystemCopiesFound, 0u) << "the command line was not found";
    }
    EXPECT_TRUE(kelvorn.AtTheEnd.Traces.empty()) << testing::PrintToString(kelvorn.AtTheEnd.Traces);
}

const HygieneCase HygieneCases[] = {
    {"KeyOnCommandLine", true},
    {"KeyTyped", false},
};

INSTANTIATE_TEST_SUITE_P(JapaneseLocale, KeyHygiene, testing::ValuesIn(HygieneCases),
                         [](const testing::TestParamInfo<HygieneCase>& info) { return info.param.Name; });

}  // namespace
