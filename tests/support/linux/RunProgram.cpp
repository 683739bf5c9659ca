// Launching the program on POSIX: fork, a pipe each way, exec.
#include "support/RunProgram.h"
#include "support/linux/ProgramEnvironment.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/linux/Emulator.h"

namespace {

void WriteAll(int descriptor, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // the program stopped reading: fine, it may not need it all
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace

std::string Enter() { return "\n"; }

std::filesystem::path BuiltProgram() { return KELVORN_EXE; }

RunResult RunKelvorn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                     const RunOptions& options) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("pipe");
    std::signal(SIGPIPE, SIG_IGN);
    // Closing the only read end before the fork leaves a pipe that nobody can ever read.
    if (options.CloseOutputEarly) ::close(fromChild[0]);

    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        for (int descriptor : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) {
            if (descriptor > 1) ::close(descriptor);
        }
        if (options.FileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(options.FileSizeLimit), static_cast<rlim_t>(options.FileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        SetProgramEnvironment(options.Environment);
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        std::vector<std::string> command = Emulator();
        command.push_back((options.Program.empty() ? BuiltProgram() : options.Program).string());
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);

    WriteAll(toChild[1], options.Input);
    ::close(toChild[1]);

    RunResult result;
    if (!options.CloseOutputEarly) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fromChild[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            result.Output.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(fromChild[0]);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvorn-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    Folder = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
}
