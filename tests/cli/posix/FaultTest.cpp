// Faults from around the program: the input changed under it between the existence test and
// the open.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/Expected.h"
#include "support/RunProgram.h"
#include "support/posix/RunningKelvorn.h"

using namespace Expected;
namespace fs = std::filesystem;

namespace {

struct ReplacementCase {
    const char* Name;
    void (*Replace)(const fs::path& plain);
    std::string Output;  // after the key prompt
    int Status;
    std::size_t OutputSize;  // of "out"; npos when it must not exist
};

void PrintTo(const ReplacementCase& c, std::ostream* os) { *os << c.Name; }

constexpr std::size_t NoOutput = std::string::npos;

// A FIFO would hold the open until someone writes into it, and a device may never end: only
// a regular file is opened as the input, whatever the name led to a moment before.
const ReplacementCase ReplacementCases[] = {
    {"Removed", [](const fs::path& plain) { fs::remove(plain); }, CannotOpen("plain"), 1, NoOutput},
    {"Folder",
     [](const fs::path& plain) {
         fs::remove(plain);
         fs::create_directory(plain);
     },
     CannotOpen("plain"), 1, NoOutput},
    {"Fifo",
     [](const fs::path& plain) {
         fs::remove(plain);
         ::mkfifo(plain.c_str(), 0600);
     },
     CannotOpen("plain"), 1, NoOutput},
    {"LinkToDevice",
     [](const fs::path& plain) {
         fs::remove(plain);
         fs::create_symlink("/dev/null", plain);
     },
     CannotOpen("plain"), 1, NoOutput},
    // The pass reads what it opened, from its first byte to its last.
    {"OtherFile",
     [](const fs::path& plain) {
         WriteFileBytes(plain.parent_path() / "other", PatternBytes(3000, 2));
         fs::rename(plain.parent_path() / "other", plain);
     },
     Frame + Stars(1), 0, 3000},
};

class InputReplaced : public testing::TestWithParam<ReplacementCase> {};

TEST_P(InputReplaced, WhileTheKeyIsAskedForIsOpenedOnlyAsARegularFile) {
    const ReplacementCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(20000));

    LaunchOptions options;
    options.OutputToTerminal = true;  // the prompt shows as soon as the key is asked for
    RunningKelvorn kelvorn({"e", "plain", "out"}, folder.Path(), options);
    ASSERT_TRUE(kelvorn.WaitForOutput(KeyPrompt)) << kelvorn.Output;
    c.Replace(folder / "plain");
    kelvorn.Type("key\n");
    const RunResult result = kelvorn.Finish(std::chrono::seconds(10));

    EXPECT_EQ(result.Output, KeyPrompt + c.Output);
    EXPECT_EQ(result.Status, c.Status);
    if (c.OutputSize == NoOutput) {
        EXPECT_FALSE(fs::exists(folder / "out"));
    } else {
        EXPECT_EQ(fs::file_size(folder / "out"), c.OutputSize);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, InputReplaced, testing::ValuesIn(ReplacementCases),
                         [](const testing::TestParamInfo<ReplacementCase>& testInfo) { return testInfo.param.Name; });

}  // namespace
