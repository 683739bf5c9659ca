// Outputs that are not plain files: a FIFO whose reader comes late or leaves early, and the
// file or pipe that kelvorn's own console text goes to, where the bar would land in the data.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "cli/Expected.h"
#include "support/RunProgram.h"
#include "support/linux/RunningKelvorn.h"

using namespace Expected;
namespace fs = std::filesystem;

namespace {

class FifoOutput : public testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(Folder / "plain", PatternBytes(2'000'000));
        ASSERT_EQ(RunKelvorn({"e", "plain", "expected", "key"}, Folder.Path()).Status, 0);
        Expected = ReadFileBytes(Folder / "expected");
        ASSERT_EQ(::mkfifo((Folder / "out").c_str(), 0600), 0);
    }

    int OpenReader() { return ::open((Folder / "out").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

    // Whether kelvorn has the input open, as it has from before it turns to the output until
    // the pass ends; waits for it up to the limit. Looked up in /proc, since trying the
    // input's lock could make kelvorn find it held.
    bool InputOpen(pid_t kelvorn, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        const fs::path input = fs::canonical(Folder / "plain");
        const fs::path descriptors = fs::path("/proc") / std::to_string(kelvorn) / "fd";
        while (std::chrono::steady_clock::now() < deadline) {
            std::error_code missing;
            for (const auto& entry : fs::directory_iterator(descriptors, missing)) {
                if (fs::read_symlink(entry.path(), missing) == input) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    TempFolder Folder;
    std::string Expected;
};

TEST_F(FifoOutput, ReaderThatLeavesEarlyEndsThePassWithTheWriteError) {
    RunningKelvorn kelvorn({"e", "plain", "out", "key"}, Folder.Path());
    const int reader = OpenReader();
    ASSERT_NE(reader, -1);
    const std::string head = ReadFifo(reader, 100000);
    ::close(reader);
    const RunResult result = kelvorn.Finish(std::chrono::seconds(20));

    EXPECT_EQ(head, Expected.substr(0, 100000));
    ASSERT_GE(result.Output.size(), Frame.size() + WriteError.size()) << result.Output;
    const std::size_t stars = result.Output.size() - Frame.size() - WriteError.size();
    EXPECT_EQ(result.Output, Frame + Stars(static_cast<int>(stars)) + WriteError);
    EXPECT_LT(stars, 50u);
    EXPECT_EQ(result.Status, 1);
}

TEST_F(FifoOutput, ReaderThatComesLateGetsTheWholeFile) {
    RunOptions options;
    options.Streams = Connection::OutputToTerminal;  // the bar would show at once
    RunningKelvorn kelvorn({"e", "plain", "out", "key"}, Folder.Path(), options);

    // Once kelvorn has the input open it turns to the output, which with no reader does not
    // open: so the pass does not begin, however long the reader waits.
    ASSERT_TRUE(InputOpen(kelvorn.Pid(), std::chrono::seconds(20))) << kelvorn.Output;
    EXPECT_FALSE(kelvorn.WaitForOutput(Frame, std::chrono::seconds(1))) << kelvorn.Output;
    EXPECT_EQ(kelvorn.Output, "");
    const int reader = OpenReader();
    ASSERT_NE(reader, -1);
    const std::string whole = ReadFifo(reader, Expected.size() + 1);
    ::close(reader);
    const RunResult result = kelvorn.Finish(std::chrono::seconds(20));

    EXPECT_EQ(whole, Expected);
    EXPECT_EQ(result.Output, Frame + Stars(50) + "\r\n");
    EXPECT_EQ(result.Status, 0);
}

struct ConsoleFileCase {
    const char* Name;
    const char* Redirection;  // of standard output, as the shell writes it
    const char* Output;       // the output named on the command line
    std::string Console;      // what the file "console" holds afterwards
    int Status;
};

void PrintTo(const ConsoleFileCase& c, std::ostream* os) { *os << c.Name; }

// Refused before anything is written: the console file holds the message alone.
const ConsoleFileCase ConsoleFileCases[] = {
    {"DevStdoutIntoAFile", "> console", "/dev/stdout", CannotCreate("/dev/stdout"), 1},
    {"RedirectedFileNamedAsOutput", "> console", "console", CannotCreate("console"), 1},
    {"RedirectedFileByAnotherPath", ">> console", "./console", CannotCreate("./console"), 1},
    {"DevNullAsBoth", "> /dev/null", "/dev/null", "", 0},
    {"DevStdoutIntoDevNull", "> /dev/null", "/dev/stdout", "", 0},
};

class ConsoleFileAsOutput : public testing::TestWithParam<ConsoleFileCase> {};

TEST_P(ConsoleFileAsOutput, IsRefusedUnlessItIsADevice) {
    const ConsoleFileCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(20000));
    WriteFileBytes(folder / "console", "");
    RunOptions shell;
    shell.Wrapper = {"sh", "-c", std::string("exec \"$0\" \"$@\" ") + c.Redirection};

    const RunResult result = RunKelvorn({"e", "plain", c.Output, "key"}, folder.Path(), shell);

    EXPECT_EQ(ReadFileBytes(folder / "console"), c.Console);
    EXPECT_EQ(result.Output, "");
    EXPECT_EQ(result.Status, c.Status);
}

INSTANTIATE_TEST_SUITE_P(Redirections, ConsoleFileAsOutput, testing::ValuesIn(ConsoleFileCases),
                         [](const testing::TestParamInfo<ConsoleFileCase>& info) { return info.param.Name; });

TEST(ConsolePipeAsOutput, DevStdoutIntoAPipeIsRefused) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(20000));

    const RunResult result = RunKelvorn({"e", "plain", "/dev/stdout", "key"}, folder.Path());

    EXPECT_EQ(result.Output, CannotCreate("/dev/stdout"));
    EXPECT_EQ(result.Status, 1);
}

}  // namespace
