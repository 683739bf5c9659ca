// The process on Linux: no core dumps, the standard descriptors kept taken, signals turned into
// failures, and the arguments from argv, whose area the process list shows.
#include "platform/NativeProcess.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Where each argument stands in the argument area that the system shows in the process list
// (/proc/PID/cmdline), indexed as the arguments.
std::vector<char*>& ArgumentAreas() {
    static std::vector<char*> areas;
    return areas;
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

// A core file would hold the key, the tables and the plain text of the piece in hand. The
// limit stops the core files the kernel writes itself; a process that is not dumpable gets
// none handed to a core handler program either (which may ignore the limit), and no other
// process of the same user may attach to it. It still reads its own /proc/self entries.
void RefuseCoreDumps() {
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace

void PrepareProcess() {
    RefuseCoreDumps();
    KeepStandardDescriptorTaken(0, O_WRONLY);
    KeepStandardDescriptorTaken(1, O_RDONLY);
    KeepStandardDescriptorTaken(2, O_RDONLY);

    // A reader that went away and a file-size limit are write failures to report, not kills.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

// An empty word never makes an argument, as an empty pair of quotes never does. The vector
// never grows: a short word, moved to larger storage, would stay in the old.
// The arguments are bytes, in whatever character set the caller used.
bool NativeArgumentsAreCharacters() { return false; }

std::vector<std::string> NativeArguments(int argc, char** argv) {
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(argc));
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '\0') continue;
        words.emplace_back(argv[i]);
        ArgumentAreas().push_back(argv[i]);
    }
    return words;
}

void ConcealNativeArgument(std::size_t index) {
    if (index >= ArgumentAreas().size()) return;
    // NUL bytes rather than the 0xFF of a wipe: the process list then shows an empty word
    // instead of a row of unprintable bytes. The area cannot shrink, so the length shows.
    char* area = ArgumentAreas()[index];
    ::explicit_bzero(area, std::strlen(area));
}
