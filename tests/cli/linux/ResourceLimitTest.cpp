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
    std::vector<std::string> Wrapper;  // empty: an address space just large enough to start in
    std::size_t Size;                  // of the plain file
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.Name; }

const LimitCase LimitCases[] = {
    // A file of three pieces takes the one-piece pass, whose piece must not need the stack.
    {"StackOf24KiB", {"prlimit", "--stack=24576", "--"}, 20000},
    // A 3 MB file is planned for the pipelined pass, whose slots (half a MiB at the least) do not
    // fit in the address space that a one-piece run needs plus 256 KiB: it must run one piece at
    // a time instead, not fail after cutting the output.
    {"AddressSpaceJustAboveStart", {}, 3000000},
    // No thread can start: the pass runs one piece at a time.
    {"NoThreadStarts",
     {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=clone,clone3", "-e", "inject=clone,clone3:error=EAGAIN"},
     3000000},
};

constexpr std::size_t AddressSpaceStep = 256 * 1024;

std::vector<std::string> AddressSpaceLimit(std::size_t bytes) {
    return {"prlimit", "--as=" + std::to_string(bytes), "--"};
}

// The smallest address space, in steps of 256 KiB, in which kelvorn encrypts a file of one
// piece: how much that is depends on how the program is linked and on the C library.
std::size_t SmallestAddressSpaceToStartIn(const TempFolder& folder) {
    WriteFileBytes(folder / "small", PatternBytes(1000));
    RunOptions limited;
    for (std::size_t bytes = 1024 * 1024; bytes <= 64 * 1024 * 1024; bytes += AddressSpaceStep) {
        limited.Wrapper = AddressSpaceLimit(bytes);
        if (RunKelvorn({"e", "small", "small.out", "key"}, folder.Path(), limited).Status == 0) return bytes;
    }
    ADD_FAILURE() << "kelvorn does not start in 64 MiB of address space";
    return 0;
}

class ResourceLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(ResourceLimit, LeavesWhatAnUnlimitedRunLeavesOverAnExistingOutput) {
    const LimitCase& c = GetParam();
    if (Emulated()) GTEST_SKIP() << "the limit would hold the emulator that runs kelvorn";
    if (KELVORN_SANITIZED) GTEST_SKIP() << "a sanitizer needs far more stack and address space";
    const char* tool = c.Wrapper.empty() ? "prlimit" : c.Wrapper[0].c_str();
    if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
    TempFolder folder;
    const std::string plain = PatternBytes(c.Size);
    WriteFileBytes(folder / "plain", plain);
    const RunResult unlimited = RunKelvorn({"e", "plain", "expected", "key"}, folder.Path());
    ASSERT_EQ(unlimited.Status, 0);
    ASSERT_EQ(unlimited.Output, Frame + Stars(c.Size == 20000 ? 2 : 50));

    RunOptions limited;
    limited.Wrapper = c.Wrapper;
    if (limited.Wrapper.empty()) {
        limited.Wrapper = AddressSpaceLimit(SmallestAddressSpaceToStartIn(folder) + AddressSpaceStep);
    }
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
