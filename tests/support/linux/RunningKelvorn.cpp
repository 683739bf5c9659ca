// Launching kelvorn on Linux: fork, a pipe or a terminal each way, exec; traced through
// ptrace when asked.
#include "support/linux/RunningKelvorn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <elf.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utmp.h>

#include "support/linux/Emulator.h"
#include "support/linux/ProgramEnvironment.h"

namespace {

// Reads the general registers of a tracee in a ptrace stop through the NT_PRSTATUS register set.
// If the process is not stopped under this tracer the request fails and this throws.
std::uintptr_t StackPointer(pid_t process) {
    user_regs_struct registers{};
    iovec area{&registers, sizeof registers};
    if (::ptrace(PTRACE_GETREGSET, process, NT_PRSTATUS, &area) != 0) throw std::runtime_error("registers");
#if defined(__x86_64__)
    return registers.rsp;
#elif defined(__aarch64__)
    return registers.sp;
#else
#error "tell RunningKelvorn where a stopped process keeps its stack pointer"
#endif
}

// At a PTRACE_O_TRACEEXIT stop the status carries SIGTRAP plus the event number in bits 16 to 23.
// With SIGTRAP 5 and PTRACE_EVENT_EXIT 6, status >> 8 is 0x605.
bool AtExitStop(int status) { return WIFSTOPPED(status) && (status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)); }

// A user's terminal, with the output unprocessed: typed text is echoed, Enter (typed as CR)
// arrives as LF and Ctrl-D ends the input.
termios UserTerminal() {
    // Starts from raw mode, which also turns off output processing, so kelvorn's LF reaches Output
    // unchanged. It then turns canonical input and echo back on. ICRNL makes a typed CR arrive as
    // LF, and VEOF as 0x04 makes Ctrl-D end the input.
    termios settings{};
    ::cfmakeraw(&settings);
    settings.c_lflag |= ICANON | ECHO;
    settings.c_iflag |= ICRNL;
    settings.c_cc[VEOF] = '\x04';
    return settings;
}

// Leaves the descriptor at -1, so later calls from EndInput or the destructor close nothing a
// second time.
void CloseIfOpen(int& descriptor) {
    if (descriptor != -1) ::close(descriptor);
    descriptor = -1;
}

}  // namespace

RunningKelvorn::RunningKelvorn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                               const RunOptions& options)
    : Folder(folder), AtTerminal(options.Streams == Connection::Terminal), Feed(options.Input), Traced(options.Traced) {
    // At a terminal one pseudo-terminal carries both directions: toChild stays -1 and the master,
    // fromChild[0], takes keys and gives output. Otherwise input is a pipe and output a pipe or a
    // raw terminal.
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
    if (AtTerminal) {
        termios settings = UserTerminal();
        if (::openpty(&fromChild[0], &fromChild[1], nullptr, &settings, nullptr) != 0) throw std::runtime_error("openpty");
    } else if (::pipe(toChild) != 0) {
        throw std::runtime_error("pipe");
    } else if (options.Streams == Connection::OutputToTerminal) {
        termios raw{};
        ::cfmakeraw(&raw);
        if (::openpty(&fromChild[0], &fromChild[1], nullptr, &raw, nullptr) != 0) throw std::runtime_error("openpty");
    } else if (::pipe(fromChild) != 0) {
        throw std::runtime_error("pipe");
    }
    // With SIGPIPE ignored, a write to a program that stopped reading fails with EPIPE instead of
    // ending the test program. An ignored disposition survives exec, so kelvorn ignores it too.
    std::signal(SIGPIPE, SIG_IGN);
    // Closing the only read end before the fork leaves a pipe that nobody can ever read.
    if (options.CloseOutputEarly) CloseIfOpen(fromChild[0]);

    // Word order is wrapper, then emulator, then program, then arguments, so a wrapper such as
    // valgrind runs the emulator when there is one.
    std::vector<std::string> command(options.Wrapper);
    for (const std::string& word : Emulator()) command.push_back(word);
    command.push_back((options.Program.empty() ? BuiltProgram() : options.Program).string());
    command.insert(command.end(), arguments.begin(), arguments.end());
    // CommandLine is kept only for the report of a run that did not end.
    for (const std::string& word : command) CommandLine += (CommandLine.empty() ? "'" : " '") + word + "'";

    Child = ::fork();
    if (Child == 0) {
        if (AtTerminal) {
            // A session of its own, with the terminal as its controlling terminal and as
            // standard input, output and error.
            ::close(fromChild[0]);
            // login_tty starts a new session, makes the slave its controlling terminal, puts it on
            // descriptors 0, 1 and 2 and closes the original. 127 marks a child that could not
            // start.
            if (::login_tty(fromChild[1]) != 0) ::_exit(127);
        } else {
            ::dup2(toChild[0], 0);
            ::dup2(fromChild[1], 1);
            // Only descriptors above 2 are closed, since a pipe end may itself be 0, 1 or 2 when
            // the test program had those closed. Standard error stays the test program's own.
            for (int descriptor : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) {
                if (descriptor > 2) ::close(descriptor);
            }
        }
        // Closing after the dup2 leaves descriptor 0 or 1 free in kelvorn, exactly as the shell's
        // <&- or >&- would.
        if (options.CloseInput) ::close(0);
        if (options.CloseOutput) ::close(1);
        // Soft and hard limits are both set, so kelvorn cannot raise them again. A write past the
        // limit raises SIGXFSZ, or fails with EFBIG where that signal is ignored.
        if (options.FileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(options.FileSizeLimit), static_cast<rlim_t>(options.FileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Only the child's environment changes, and execvp passes it on.
        SetProgramEnvironment(options.Environment);
        // setgroups and setgid need root, so they come before setuid gives it up. Any failure
        // exits with 127 rather than running as root.
        if (options.AsOtherUser && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(127);
        }
        // Coming after the user change, the chdir is checked with the rights kelvorn will have.
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        // After PTRACE_TRACEME the exec below stops the child with SIGTRAP, which the parent waits
        // for.
        if (options.Traced && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(127);
        std::vector<char*> argv;
        // These strings belong to the child's copy of memory after fork, so execvp may take their
        // data as char*.
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    // The parent closes the child's ends so that kelvorn's exit or closed output shows as end of
    // output on Screen. At a terminal, toChild is -1 and Input stays -1.
    CloseIfOpen(toChild[0]);
    CloseIfOpen(fromChild[1]);
    Input = toChild[1];
    Screen = fromChild[0];
    // With CloseOutputEarly the read end is already -1, so output is never read.
    OutputOpen = Screen != -1;

    // PTRACE_O_TRACEEXIT adds the stop at exit that Finish hands to atExit. PTRACE_O_EXITKILL
    // kills kelvorn if the test program dies while tracing it. A child that fails to stop after
    // exec counts as ended, and nothing is traced.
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

// Kills and reaps a child whose end Finish has not seen, so neither a running kelvorn nor a zombie
// outlives the object.
RunningKelvorn::~RunningKelvorn() {
    CloseIfOpen(Input);
    CloseIfOpen(Screen);
    if (!Ended && Child > 0) {
        ::kill(Child, SIGKILL);
        ::waitpid(Child, nullptr, 0);
    }
}

void RunningKelvorn::Type(const std::string& bytes) {
    // At a terminal, bytes go to the master, whose line discipline echoes them and hands kelvorn
    // whole lines. Writes repeat until everything is sent or a write fails for a reason other than
    // EINTR or EAGAIN.
    const int keys = AtTerminal ? Screen : Input;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(keys, bytes.data() + done, bytes.size() - done);
        if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (written <= 0) return;  // it stopped reading: fine, it may not need it all
        done += static_cast<std::size_t>(written);
    }
}

// Marks all of Feed as given so Exchange stops asking for room, and closes the pipe, which kelvorn
// reads as end of input. At a terminal only Fed changes.
void RunningKelvorn::EndInput() {
    Fed = Feed.size();
    CloseIfOpen(Input);
}

// When output is open it is always ready[0], and when feeding, input is always the last entry; the
// revents checks below rely on this. With nothing to watch it sleeps, so calling loops keep their
// pace.
void RunningKelvorn::Exchange(std::chrono::milliseconds wait) {
    pollfd ready[2];
    nfds_t count = 0;
    if (OutputOpen) ready[count++] = {Screen, POLLIN, 0};
    const bool feeding = Input != -1 && Fed < Feed.size();
    if (feeding) ready[count++] = {Input, POLLOUT, 0};
    if (count == 0) {
        std::this_thread::sleep_for(wait);
        return;
    }
    // A time-out or an interrupted poll moves nothing; the caller's loop comes back.
    if (::poll(ready, count, static_cast<int>(wait.count())) <= 0) return;
    if (feeding && ready[count - 1].revents != 0) {
        // Writes only after poll reports room, at most 65536 bytes in one call.
        const ssize_t written = ::write(Input, Feed.data() + Fed, std::min<std::size_t>(Feed.size() - Fed, 65536));
        if (written > 0) Fed += static_cast<std::size_t>(written);
        // Where it stopped reading, the rest is not needed.
        if (Fed == Feed.size() || (written < 0 && errno != EINTR && errno != EAGAIN)) EndInput();
    }
    // One read of up to 4096 bytes per call. End of file, or any error other than EINTR and
    // EAGAIN, ends output reading for good.
    if (OutputOpen && ready[0].revents != 0) {
        char buffer[4096];
        const ssize_t got = ::read(Screen, buffer, sizeof buffer);
        if (got > 0) {
            Output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            OutputOpen = false;  // a terminal whose other side is closed reads as EIO
        }
    }
}

// Matches only the end of Output, such as a prompt printed last, never text followed by more. Each
// round runs Exchange for at most 100 ms, which also feeds the options' Input. It stops early once
// output has ended.
bool RunningKelvorn::WaitForOutput(const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Output.size() < text.size() || Output.compare(Output.size() - text.size(), text.size(), text) != 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !OutputOpen) return false;
        Exchange(std::min(left, std::chrono::milliseconds(100)));
    }
    return true;
}

// Sends SIGSTOP and waits for that very stop. Stops that arrive before it are continued with their
// own signal, or with none for the exit event.
void RunningKelvorn::Inspect(const Inspection& inspection) {
    if (!Traced || Ended) throw std::logic_error("only a traced kelvorn that runs can be inspected");
    ::kill(Child, SIGSTOP);
    for (;;) {
        if (::waitpid(Child, &Status, 0) != Child) throw std::runtime_error("waitpid");
        // A child that exited is marked ended, so neither Finish nor the destructor waits for it
        // again.
        if (!WIFSTOPPED(Status)) {
            Ended = true;
            throw std::runtime_error("kelvorn ended before it could be inspected");
        }
        if (WSTOPSIG(Status) == SIGSTOP) break;
        ::ptrace(PTRACE_CONT, Child, nullptr, AtExitStop(Status) ? 0 : WSTOPSIG(Status));
    }
    // Read while kelvorn sits in the SIGSTOP stop. Continuing with signal 0 afterwards discards
    // the SIGSTOP, so kelvorn runs on as if never stopped.
    inspection(Child, StackPointer(Child));
    ::ptrace(PTRACE_CONT, Child, nullptr, 0);  // the stop signal is not delivered
}

RunResult RunningKelvorn::Finish(std::chrono::seconds limit, const Inspection& atExit) {
    // At a terminal the rest of Feed is typed in one go. With a pipe already fully fed, input is
    // closed now. Otherwise the pipe is made non-blocking, so Exchange's writes never stall output
    // reading.
    if (AtTerminal) {
        Type(Feed.substr(Fed));
        Fed = Feed.size();
    } else if (Fed == Feed.size()) {
        EndInput();
    } else {
        ::fcntl(Input, F_SETFL, ::fcntl(Input, F_GETFL) | O_NONBLOCK);
    }
    // Standard output may end long before the process does, or be closed from the start, and
    // a traced process still holds it open while it is stopped at its end.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Each round moves traffic for up to 10 ms, then checks without waiting whether the child
    // changed state.
    while (!Ended) {
        Exchange(std::chrono::milliseconds(10));
        const pid_t changed = ::waitpid(Child, &Status, WNOHANG);
        if (changed == Child && !WIFSTOPPED(Status)) {
            Ended = true;
        } else if (changed == Child && AtExitStop(Status)) {
            // At the exit stop, kelvorn's exit code has run but its memory is still mapped.
            // Continuing lets it end.
            if (atExit) atExit(Child, StackPointer(Child));
            ::ptrace(PTRACE_CONT, Child, nullptr, 0);
        } else if (changed == Child) {
            ::ptrace(PTRACE_CONT, Child, nullptr, WSTOPSIG(Status));  // signals go on as they came
        } else if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(Child, SIGKILL);
            ::waitpid(Child, &Status, 0);
            // After the kill, Status reports a signal, so the result's status is -1.
            Ended = true;
            ADD_FAILURE() << CurrentTestName() << ": kelvorn did not end within " << limit.count()
                          << " s and was killed: " << CommandLine << " in " << Folder << ", having printed "
                          << testing::PrintToString(Output);
        }
    }
    // Input is closed even if not all of Feed went in. Output still in the pipe after the exit is
    // then read until end of file or the same deadline.
    EndInput();
    while (OutputOpen && std::chrono::steady_clock::now() < deadline) Exchange(std::chrono::milliseconds(100));
    RunResult result;
    result.Output = Output;
    // -1 for any death by signal, including the time-out kill.
    result.Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return result;
}

// Tests each non-empty PATH entry with access(X_OK). An unset PATH counts as empty and finds
// nothing.
bool Installed(const char* program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Waits up to 10 s for each chunk and never asks for more than what limit leaves. EINTR and EAGAIN
// retry. End of file, once every writer has closed, or any other error returns what came so far.
std::string ReadFifo(int fifo, std::size_t limit) {
    std::string bytes;
    while (bytes.size() < limit) {
        pollfd wait{fifo, POLLIN, 0};
        if (::poll(&wait, 1, 10000) <= 0) break;
        char buffer[65536];
        const ssize_t got = ::read(fifo, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}
