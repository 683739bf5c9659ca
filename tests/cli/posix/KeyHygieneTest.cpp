// No copy of the key outlives its use: not in the process list, not in a core file.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "support/RunProgram.h"
#include "support/posix/RunningKelvorn.h"

namespace fs = std::filesystem;

namespace {

const std::string Key = "Kq7#Vz!mP2xR@w9$Lb^N4tY&cJ*8gH(Ue)D5sF%~";

std::string ReadProcFile(pid_t pid, const char* name) {
    return ReadFileBytes(fs::path("/proc") / std::to_string(pid) / name);
}

// The soft and hard limits on core files, as "/proc/PID/limits" shows them.
std::string CoreLimits(pid_t pid) {
    std::istringstream lines(ReadProcFile(pid, "limits"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Max core file size", 0) != 0) continue;
        std::istringstream fields(line.substr(18));
        std::string soft, hard;
        fields >> soft >> hard;
        return soft + " " + hard;
    }
    return "(no line)";
}

bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

struct HygieneRoad {
    const char* Name;
    std::vector<std::string> Arguments;  // the output is "out", a FIFO
    std::string Typed;
    std::vector<std::string> ListedArguments;  // /proc/PID/cmdline after the program's name
};

void PrintTo(const HygieneRoad& road, std::ostream* os) { *os << road.Name; }

const HygieneRoad HygieneRoads[] = {
    {"KeyOnCommandLine", {"e", "plain", "out", Key}, "", {"e", "plain", "out", std::string(Key.size(), '\0')}},
    {"KeyTyped", {"e", "plain", "out"}, Key + "\n", {"e", "plain", "out"}},
};

class KeyHygiene : public testing::TestWithParam<HygieneRoad> {};

// The output is a FIFO that nobody reads, so the pass stops with a full pipe: there kelvorn
// is looked at from outside.
TEST_P(KeyHygiene, DuringThePassNeitherListNorCoreShowsTheKey) {
    const HygieneRoad& road = GetParam();
    TempFolder folder;
    const std::string plain = PatternBytes(300000);
    WriteFileBytes(folder / "plain", plain);
    ASSERT_EQ(::mkfifo((folder / "out").c_str(), 0600), 0);
    // Run as another user, if need be, so that the owner of its /proc files tells whether it
    // is dumpable: those of a process that is not belong to root.
    LaunchOptions options;
    options.AsOtherUser = true;
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(folder / "out", fs::perms::all);
    fs::permissions(folder / "plain", fs::perms::all);

    RunningKelvorn kelvorn(road.Arguments, folder.Path(), options);
    kelvorn.Type(road.Typed);
    const int pipe = ::open((folder / "out").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_NE(pipe, -1);
    ASSERT_TRUE(WaitUntil([&] {
        int waiting = 0;
        return ::ioctl(pipe, FIONREAD, &waiting) == 0 && waiting >= 65536;
    })) << "the pass never filled the pipe";

    std::string listed = std::string(KELVORN_EXE) + '\0';
    for (const std::string& word : road.ListedArguments) listed += word + '\0';
    EXPECT_EQ(ReadProcFile(kelvorn.Pid(), "cmdline"), listed);
    EXPECT_EQ(CoreLimits(kelvorn.Pid()), "0 0");
    struct stat entry {};
    ASSERT_EQ(::stat(("/proc/" + std::to_string(kelvorn.Pid()) + "/status").c_str(), &entry), 0);
    EXPECT_EQ(entry.st_uid, 0u) << "the process is dumpable";

    std::string encrypted;
    for (;;) {
        pollfd wait{pipe, POLLIN, 0};
        if (::poll(&wait, 1, 10000) <= 0) break;
        char buffer[65536];
        const ssize_t got = ::read(pipe, buffer, sizeof buffer);
        if (got <= 0) break;
        encrypted.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe);
    const RunResult result = kelvorn.Finish();
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(encrypted.size(), plain.size());
}

INSTANTIATE_TEST_SUITE_P(Roads, KeyHygiene, testing::ValuesIn(HygieneRoads),
                         [](const testing::TestParamInfo<HygieneRoad>& testInfo) { return testInfo.param.Name; });

}  // namespace
