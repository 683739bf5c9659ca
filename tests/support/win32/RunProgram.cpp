// Launching the program on Windows: CreateProcessW with a command line, a pipe each way.
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <thread>

#include "support/Watchdog.h"

namespace {

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) throw std::invalid_argument("an argument that is not UTF-8");
    std::wstring units(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), units.data(), length);
    return units;
}

// The program splits its command line itself and knows no escape character: a word with a
// separator in it goes between quotes, an empty one becomes a pair of quotes (which it skips),
// and a quote cannot be passed at all.
std::wstring CommandLine(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (argument.find('"') != std::string::npos) throw std::invalid_argument("a quote in an argument");
        bool separator = argument.empty();
        for (const char c : argument) separator = separator || static_cast<unsigned char>(c) <= 32;
        line += separator ? " \"" + argument + "\"" : " " + argument;
    }
    return L"\"" + program.wstring() + L"\"" + Wide(line);
}

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : Value(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE* Out() { return &Value; }
    HANDLE Get() const { return Value; }
    void Close() {
        if (Value != nullptr && Value != INVALID_HANDLE_VALUE) CloseHandle(Value);
        Value = nullptr;
    }

private:
    HANDLE Value = nullptr;
};

// A pipe whose end for the child is inherited and whose end for this process is not.
void MakePipe(Handle& read, Handle& write, bool childReads) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(read.Out(), write.Out(), &inherit, 0)) throw std::runtime_error("CreatePipe");
    SetHandleInformation(childReads ? write.Get() : read.Get(), HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

std::string Enter() { return "\r\n"; }

std::string NullDevice() { return "NUL"; }

// The tests run under Wine, where every start of a program is slow; on Windows itself the
// limit is only generous.
std::chrono::seconds StepTimeLimit(bool) { return std::chrono::seconds(240); }

// From the folder of this test program: the build's own paths are those of the machine that
// built it, which Wine or a Windows machine may not share.
std::filesystem::path BuiltProgram() {
    char own[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, own, MAX_PATH);
    if (length == 0 || length == MAX_PATH) throw std::runtime_error("GetModuleFileNameA");
    return std::filesystem::path(std::string(own, length)).parent_path() / KELVORN_EXE;
}

RunResult RunKelvorn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                     const RunOptions& options) {
    if (options.FileSizeLimit >= 0 || !options.Wrapper.empty() || options.Streams != Connection::Pipes ||
        options.CloseInput || options.CloseOutput || options.AsOtherUser || options.Traced) {
        throw std::invalid_argument("an option that only the Linux launcher has");
    }
    Handle inputRead, inputWrite, outputRead, outputWrite;
    MakePipe(inputRead, inputWrite, true);
    MakePipe(outputRead, outputWrite, false);
    // Closing the only read end before the start leaves a pipe that nobody can ever read.
    if (options.CloseOutputEarly) outputRead.Close();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inputRead.Get();
    startup.hStdOutput = outputWrite.Get();
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const std::filesystem::path program = options.Program.empty() ? BuiltProgram() : options.Program;
    std::wstring line = CommandLine(program, arguments);
    const std::wstring directory = folder.wstring();
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, directory.c_str(), &startup,
                        &process)) {
        throw std::runtime_error("CreateProcessW");
    }
    const Handle child(process.hProcess);
    CloseHandle(process.hThread);
    inputRead.Close();
    outputWrite.Close();
    // Ending a kelvorn that hangs closes its ends of the pipes, which ends the feeding and the
    // reading below.
    const Watchdog watchdog(StepTimeLimit(), [&] { TerminateProcess(child.Get(), 1); });

    // The input is fed while the output is read, so neither pipe can fill up and stall both.
    std::thread feeder([&] {
        std::size_t done = 0;
        while (done < options.Input.size()) {
            DWORD written = 0;
            const auto count = static_cast<DWORD>(options.Input.size() - done);
            if (!WriteFile(inputWrite.Get(), options.Input.data() + done, count, &written, nullptr)) break;
            done += written;
        }
        inputWrite.Close();
    });
    RunResult result;
    if (!options.CloseOutputEarly) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(outputRead.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
            result.Output.append(buffer, got);
        }
    }
    feeder.join();

    WaitForSingleObject(child.Get(), INFINITE);
    if (watchdog.Expired()) {
        ADD_FAILURE() << CurrentTestName() << ": kelvorn did not end within " << StepTimeLimit().count()
                      << " s and was ended: " << line << " in " << directory << ", having printed "
                      << testing::PrintToString(result.Output);
        return result;  // the status -1 of a program that did not end by itself
    }
    DWORD status = 0;
    if (GetExitCodeProcess(child.Get(), &status)) result.Status = static_cast<int>(status);
    return result;
}
