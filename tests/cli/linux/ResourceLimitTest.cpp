// Runs under limits that a trusted tool must live with: a small stack, too little address space
// for the pipelined pass's slots, no thread that can start. Each run must leave what a run
// without the limit leaves, the same stars and the same bytes, over an output that existed.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "cli/Expected.h"
#include "support/RunProgram.h"
#include "support/linux/Emulator.h"
#include "support/linux/RunningKelvorn.h"

using namespace Expected;

namespace {

struct LimitCase {
    const char* Name;
    std::vector<std::string> Wrapper;
    std::size_t Size;  // of the plain file
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.Name; }

const LimitCase LimitCases[] = {
    // A file of three pieces takes the one-piece pass, whose piece must not need the stack.
    {"StackOf24KiB", {"prlimit", "--stack=24576", "--"}, 20000},
    // A 3 MB file is planned for the pipelined pass, whose slots do not fit in 1500 KiB: it must
    // run one piece at a time instead, not fail after cutting the output.
    {"AddressSpaceOf1500KiB", {"prlimit", "--as=1536000", "--"}, 3000000},
    // No thread can start: the pass runs one piece at a time.
    {"NoThreadStarts",
     {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=clone,clone3", "-e", "inject=clone,clone3:error=EAGAIN"},
     3000000},
};

class ResourceLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(ResourceLimit, LeavesWhatAnUnlimitedRunLeavesOverAnExistingOutput) {
    const LimitCase& c = GetParam();
    if (Emulated()) GTEST_SKIP() << "the limit would hold the emulator that runs kelvorn";
    if (KELVORN_SANITIZED) GTEST_SKIP() << "a sanitizer needs far more stack and address space";
    if (!Installed(c.Wrapper[0].c_str())) GTEST_SKIP() << c.Wrapper[0] << " is not installed";
    TempFolder folder;
    const std::string plain = PatternBytes(c.Size);
    WriteFileBytes(folder / "plain", plain);
    const RunResult unlimited = RunKelvorn({"e", "plain", "expected", "key"}, folder.Path());
    ASSERT_EQ(unlimited.Status, 0);
    ASSERT_EQ(unlimited.Output, Frame + Stars(c.Size == 20000 ? 2 : 50));

    RunOptions limited;
    limited.Wrapper = c.Wrapper;
    for (const auto& [mode, input, expected] : {std::tuple{"e", "plain", ReadFileBytes(folder / "expected")},
                                                std::tuple{"d", "expected", plain}}) {
        WriteFileBytes(folder / "out", PatternBytes(50000, 7));
        const RunResult run = RunKelvorn({mode, input, "out", "key"}, folder.Path(), limited);
        EXPECT_EQ(run.Output, unlimited.Output) << mode;
        EXPECT_EQ(run.Status, 0) << mode;
        EXPECT_TRUE(ReadFileBytes(folder / "out") == expected) << mode << ": the output differs";
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, ResourceLimit, testing::ValuesIn(LimitCases),
                         [](const testing::TestParamInfo<LimitCase>& info) { return info.param.Name; });

}  // namespace
