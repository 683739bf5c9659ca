// Launching kelvorn in the background on POSIX.
#include "support/posix/RunningKelvorn.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <grp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Unlike the Linux launcher, this one always uses pipes and runs KELVORN_EXE without an emulator.
// It adds its settings to the inherited environment without clearing the locale variables.
RunningKelvorn::RunningKelvorn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                               const LaunchOptions& options) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("pipe");
    // With SIGPIPE ignored, a write to a child that stopped reading returns EPIPE. The ignored
    // disposition carries across exec into kelvorn.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> command(options.Wrapper);
    command.emplace_back(KELVORN_EXE);
    command.insert(command.end(), arguments.begin(), arguments.end());

    Child = ::fork();
    if (Child == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        for (int descriptor : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(descriptor);
        // Closing after dup2 leaves descriptor 0 or 1 free in kelvorn, as the shell's <&- or >&-
        // would.
        if (options.CloseInput) ::close(0);
        if (options.CloseOutput) ::close(1);
        for (const std::string& setting : options.Environment) {
            const std::size_t equals = setting.find('=');
            ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        // setgroups and setgid must precede setuid, while root rights remain. Any failure exits
        // with 127 rather than running as root.
        if (options.AsOtherUser && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(127);
        }
        // 127 also follows a folder that cannot be entered or an execvp that fails, so such a
        // start looks like an exit with status 127.
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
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
}

// Kills and reaps a child Finish never ran for, so no kelvorn or zombie outlives the object.
RunningKelvorn::~RunningKelvorn() {
    if (Input != -1) ::close(Input);
    if (OutputPipe != -1) ::close(OutputPipe);
    if (!Ended && Child > 0) {
        ::kill(Child, SIGKILL);
        ::waitpid(Child, nullptr, 0);
    }
}

// Blocking writes until everything is sent. Any error other than EINTR, EPIPE among them, ends
// typing silently.
void RunningKelvorn::Type(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(Input, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // it stopped reading
        done += static_cast<std::size_t>(written);
    }
}

// True after one read that got bytes. False on the deadline, a poll failure, end of file or a read
// error; WaitForOutput and Finish both treat these as the end of reading. Each poll waits only the
// time left, so EINTR cannot stretch the deadline.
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

// Succeeds only when Output ends with text, such as a prompt printed last.
bool RunningKelvorn::WaitForOutput(const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Output.size() < text.size() || Output.compare(Output.size() - text.size(), text.size(), text) != 0) {
        if (!ReadSome(deadline)) return false;
    }
    return true;
}

// Closing input first tells kelvorn that no more answers come. Output is then read to end of file
// or the deadline. After that, the exit is polled every 10 ms within the same deadline, and
// kelvorn is killed once it passes.
RunResult RunningKelvorn::Finish(std::chrono::seconds limit) {
    if (Input != -1) {
        ::close(Input);
        Input = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (ReadSome(deadline)) {
    }
    // Standard output may end long before the process does, or be closed from the start.
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(Child, &status, WNOHANG);
        if (done == Child || (done < 0 && errno != EINTR)) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(Child, SIGKILL);
            ::waitpid(Child, &status, 0);
            break;
        }
        ::usleep(10'000);
    }
    // Set on every path, so the destructor does not kill or wait again.
    Ended = true;
    RunResult result;
    result.Output = Output;
    // -1 after the time-out kill or any other death by signal.
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
