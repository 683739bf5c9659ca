// The process on POSIX: arguments from argv, signals turned into failures, the way out.
#include "platform/Process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Console.h"

namespace {

std::vector<std::string>& Arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

// A standard descriptor that was closed must stay taken: otherwise the next file the
// program opens would get its number, and console text would be written into that file.
// /dev/null is opened the wrong way round, so that using the descriptor still fails as a
// closed one would.
void KeepStandardDescriptorTaken(int descriptor, int failingAccess) {
    if (::fcntl(descriptor, F_GETFD) != -1) return;
    const int placeholder = ::open("/dev/null", failingAccess);
    if (placeholder != -1 && placeholder != descriptor) {
        ::dup2(placeholder, descriptor);
        ::close(placeholder);
    }
}

}  // namespace

void StartProcess(int argc, char** argv) {
    KeepStandardDescriptorTaken(0, O_WRONLY);
    KeepStandardDescriptorTaken(1, O_RDONLY);
    KeepStandardDescriptorTaken(2, O_RDONLY);

    // A reader that went away and a file-size limit are write failures to report, not kills.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    // An empty word never makes an argument, as an empty pair of quotes never does.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '\0') Arguments().emplace_back(argv[i]);
    }
}

const std::vector<std::string>& ProgramArguments() { return Arguments(); }

void EndProcess(int status) {
    const bool delivered = CloseConsole();
    std::exit(delivered ? status : 1);
}
