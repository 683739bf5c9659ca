// Launching kelvorn in the background on POSIX, traced through ptrace when asked.
#include "support/linux/RunningKelvorn.h"
#include "support/linux/ProgramEnvironment.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <elf.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ptrace.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "support/linux/Emulator.h"

namespace {

std::uintptr_t StackPointer(pid_t process) {
#if defined(__x86_64__)
    user_regs_struct registers{};
    iovec area{&registers, sizeof registers};
    if (::ptrace(PTRACE_GETREGSET, process, NT_PRSTATUS, &area) != 0) throw std::runtime_error("registers");
    return registers.rsp;
#elif defined(__aarch64__)
    user_regs_struct registers{};
    iovec area{&registers, sizeof registers};
    if (::ptrace(PTRACE_GETREGSET, process, NT_PRSTATUS, &area) != 0) throw std::runtime_error("registers");
    return registers.sp;
#else
#error "tell RunningKelvorn where a stopped process keeps its stack pointer"
#endif
}

bool AtExitStop(int status) { return WIFSTOPPED(status) && (status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)); }

}  // namespace

RunningKelvorn::RunningKelvorn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                               const LaunchOptions& options)
    : Traced(options.Traced) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0) throw std::runtime_error("pipe");
    if (options.OutputToTerminal) {
        termios raw{};
        ::cfmakeraw(&raw);
        if (::openpty(&fromChild[0], &fromChild[1], nullptr, &raw, nullptr) != 0) throw std::runtime_error("openpty");
    } else if (::pipe(fromChild) != 0) {
        throw std::runtime_error("pipe");
    }
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> command(options.Wrapper);
    for (const std::string& word : Emulator()) command.push_back(word);
    command.push_back(options.Program);
    command.insert(command.end(), arguments.begin(), arguments.end());

    Child = ::fork();
    if (Child == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        for (int descriptor : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(descriptor);
        if (options.CloseInput) ::close(0);
        if (options.CloseOutput) ::close(1);
        SetProgramEnvironment(options.Environment);
        if (options.AsOtherUser && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(127);
        }
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        if (options.Traced && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(127);
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    Input = toChild[1];
    OutputPipe = fromChild[0];

    if (Traced) {
        // A traced program stops once it has been started; from there it also stops at its end.
        if (::waitpid(Child, &Status, 0) != Child || !WIFSTOPPED(Status)) {
            Ended = true;
            return;
        }
        ::ptrace(PTRACE_SETOPTIONS, Child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
        ::ptrace(PTRACE_CONT, Child, nullptr, 0);
    }
}

RunningKelvorn::~RunningKelvorn() {
    if (Input != -1) ::close(Input);
    if (OutputPipe != -1) ::close(OutputPipe);
    if (!Ended && Child > 0) {
        ::kill(Child, SIGKILL);
        ::waitpid(Child, nullptr, 0);
    }
}

void RunningKelvorn::Type(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(Input, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // it stopped reading
        done += static_cast<std::size_t>(written);
    }
}

bool RunningKelvorn::ReadSome(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd wait{OutputPipe, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[4096];
        const ssize_t got = ::read(OutputPipe, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        Output.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
}

bool RunningKelvorn::ReadAvailable(std::chrono::milliseconds wait) {
    pollfd ready{OutputPipe, POLLIN, 0};
    const int count = ::poll(&ready, 1, static_cast<int>(wait.count()));
    if (count <= 0) return count == 0 || errno == EINTR;
    char buffer[4096];
    const ssize_t got = ::read(OutputPipe, buffer, sizeof buffer);
    if (got < 0) return errno == EINTR || errno == EAGAIN;
    Output.append(buffer, static_cast<std::size_t>(got));
    return got > 0;
}

bool RunningKelvorn::WaitForOutput(const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Output.size() < text.size() || Output.compare(Output.size() - text.size(), text.size(), text) != 0) {
        if (!ReadSome(deadline)) return false;
    }
    return true;
}

void RunningKelvorn::Inspect(const Inspection& inspection) {
    if (!Traced || Ended) throw std::logic_error("only a traced kelvorn that runs can be inspected");
    ::kill(Child, SIGSTOP);
    for (;;) {
        if (::waitpid(Child, &Status, 0) != Child) throw std::runtime_error("waitpid");
        if (!WIFSTOPPED(Status)) {
            Ended = true;
            throw std::runtime_error("kelvorn ended before it could be inspected");
        }
        if (WSTOPSIG(Status) == SIGSTOP) break;
        ::ptrace(PTRACE_CONT, Child, nullptr, AtExitStop(Status) ? 0 : WSTOPSIG(Status));
    }
    inspection(Child, StackPointer(Child));
    ::ptrace(PTRACE_CONT, Child, nullptr, 0);  // the stop signal is not delivered
}

RunResult RunningKelvorn::Finish(std::chrono::seconds limit, const Inspection& atExit) {
    if (Input != -1) {
        ::close(Input);
        Input = -1;
    }
    // Standard output may end long before the process does, or be closed from the start, and
    // a traced process still holds it open while it is stopped at its end.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool outputOpen = true;
    while (!Ended) {
        if (outputOpen) {
            outputOpen = ReadAvailable(std::chrono::milliseconds(10));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const pid_t changed = ::waitpid(Child, &Status, WNOHANG);
        if (changed == Child && !WIFSTOPPED(Status)) {
            Ended = true;
        } else if (changed == Child && AtExitStop(Status)) {
            if (atExit) atExit(Child, StackPointer(Child));
            ::ptrace(PTRACE_CONT, Child, nullptr, 0);
        } else if (changed == Child) {
            ::ptrace(PTRACE_CONT, Child, nullptr, WSTOPSIG(Status));  // signals go on as they came
        } else if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(Child, SIGKILL);
            ::waitpid(Child, &Status, 0);
            Ended = true;
        }
    }
    while (outputOpen && std::chrono::steady_clock::now() < deadline) {
        outputOpen = ReadAvailable(std::chrono::milliseconds(100));
    }
    RunResult result;
    result.Output = Output;
    result.Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return result;
}
