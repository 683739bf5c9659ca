// Faults from around the program: the input changed under it between the existence test and
// the open, files held by another process, closed standard streams, a full file system, and
// a run under a memory checker.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/Expected.h"
#include "support/RunProgram.h"
#include "support/linux/Emulator.h"
#include "support/linux/RunningKelvorn.h"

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
    // The pass reads what it opened, from its first byte to its last; at a terminal the run
    // ends with a line end after the bar.
    {"OtherFile",
     [](const fs::path& plain) {
         WriteFileBytes(plain.parent_path() / "other", PatternBytes(3000, 2));
         fs::rename(plain.parent_path() / "other", plain);
     },
     Frame + Stars(1) + "\r\n", 0, 3000},
};

class InputReplaced : public testing::TestWithParam<ReplacementCase> {};

TEST_P(InputReplaced, WhileTheKeyIsAskedForIsOpenedOnlyAsARegularFile) {
    const ReplacementCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(20000));

    RunOptions options;
    options.Streams = Connection::OutputToTerminal;  // the prompt shows as soon as the key is asked for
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

struct LockCase {
    const char* Name;
    const char* Held;  // "plain" or "out"
    int Lock;
    std::string Output;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.Name; }

// A reader's shared lock is enough to keep the pass out: it holds both files alone.
const LockCase LockCases[] = {
    {"InputExclusive", "plain", LOCK_EX, CannotOpen("plain")},
    {"InputShared", "plain", LOCK_SH, CannotOpen("plain")},
    {"OutputExclusive", "out", LOCK_EX, CannotCreate("out")},
    {"OutputShared", "out", LOCK_SH, CannotCreate("out")},
};

class HeldByAnotherProcess : public testing::TestWithParam<LockCase> {};

TEST_P(HeldByAnotherProcess, FailsToOpenOrCreateAndChangesNoFile) {
    const LockCase& c = GetParam();
    TempFolder folder;
    const std::string plain = PatternBytes(20000);
    WriteFileBytes(folder / "plain", plain);
    WriteFileBytes(folder / "out", "precious");
    const int held = ::open((folder / c.Held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_NE(held, -1);
    ASSERT_EQ(::flock(held, c.Lock | LOCK_NB), 0);

    const RunResult result = RunKelvorn({"e", "plain", "out", "key"}, folder.Path());
    ::close(held);

    EXPECT_EQ(result.Output, c.Output);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(ReadFileBytes(folder / "plain"), plain);
    EXPECT_EQ(ReadFileBytes(folder / "out"), "precious");
}

INSTANTIATE_TEST_SUITE_P(Locks, HeldByAnotherProcess, testing::ValuesIn(LockCases),
                         [](const testing::TestParamInfo<LockCase>& testInfo) { return testInfo.param.Name; });

struct LockFailureCase {
    const char* Error;  // what every flock call of kelvorn fails with
    bool Refuses;       // only a lock held elsewhere refuses a file
};

void PrintTo(const LockFailureCase& c, std::ostream* os) { *os << c.Error; }

// Some NFS and CIFS mounts cannot lock: flock fails there with one of these errors.
const LockFailureCase LockFailureCases[] = {
    {"ENOLCK", false}, {"EBADF", false}, {"EOPNOTSUPP", false}, {"EINVAL", false},
    {"EAGAIN", true},  // EWOULDBLOCK: held by another process
};

class FileSystemWithoutLocks : public testing::TestWithParam<LockFailureCase> {};

TEST_P(FileSystemWithoutLocks, UsesTheFilesUnlockedButStillRefusesTheInputAsOutput) {
    const LockFailureCase& c = GetParam();
    if (!Installed("strace")) GTEST_SKIP() << "strace is not installed";
    TempFolder folder;
    const std::string plain = PatternBytes(20000);
    WriteFileBytes(folder / "plain", plain);
    using namespace std::chrono;
    fs::last_write_time(folder / "plain", file_clock::from_sys(sys_days(2001y / 2 / 3) + hours(12) + seconds(6)));
    ASSERT_EQ(RunKelvorn({"e", "plain", "expected", "key"}, folder.Path()).Status, 0);
    RunOptions options;
    options.Wrapper = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=flock",
                       "-e", std::string("inject=flock:error=") + c.Error};
    options.Environment.push_back("ASAN_OPTIONS=detect_leaks=0");  // a leak check cannot run traced

    const RunResult jobResult = RunKelvorn({"e", "plain", "out", "key"}, folder.Path(), options);
    const RunResult sameFileResult = RunKelvorn({"e", "plain", "./plain", "key"}, folder.Path(), options);

    if (c.Refuses) {
        EXPECT_EQ(jobResult.Output, CannotOpen("plain"));
        EXPECT_EQ(jobResult.Status, 1);
        EXPECT_FALSE(fs::exists(folder / "out"));
    } else {
        EXPECT_EQ(jobResult.Output, Frame + Stars(2));
        EXPECT_EQ(jobResult.Status, 0);
        EXPECT_EQ(ReadFileBytes(folder / "out"), ReadFileBytes(folder / "expected"));
        EXPECT_EQ(fs::last_write_time(folder / "out"), fs::last_write_time(folder / "plain"));
    }
    EXPECT_EQ(sameFileResult.Output, c.Refuses ? CannotOpen("plain") : CannotCreate("./plain"));
    EXPECT_EQ(sameFileResult.Status, 1);
    EXPECT_EQ(ReadFileBytes(folder / "plain"), plain);
}

INSTANTIATE_TEST_SUITE_P(Errors, FileSystemWithoutLocks, testing::ValuesIn(LockFailureCases),
                         [](const testing::TestParamInfo<LockFailureCase>& testInfo) { return testInfo.param.Error; });

// An existing output is cut to nothing before the first byte goes in, and a cut that fails
// refuses the file untouched; a file the run has just created is empty and is not cut.
TEST(OutputCut, FailsForAnExistingOutputOnlyAndLeavesItAsItWas) {
    if (!Installed("strace")) GTEST_SKIP() << "strace is not installed";
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(20000));
    ASSERT_EQ(RunKelvorn({"e", "plain", "expected", "key"}, folder.Path()).Status, 0);
    const std::string existing = PatternBytes(50000, 7);
    WriteFileBytes(folder / "old", existing);
    RunOptions options;
    options.Wrapper = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=ftruncate",
                       "-e", "inject=ftruncate:error=EIO"};
    options.Environment.push_back("ASAN_OPTIONS=detect_leaks=0");  // a leak check cannot run traced

    const RunResult created = RunKelvorn({"e", "plain", "new", "key"}, folder.Path(), options);
    const RunResult overwritten = RunKelvorn({"e", "plain", "old", "key"}, folder.Path(), options);

    EXPECT_EQ(created.Output, Frame + Stars(2));
    EXPECT_EQ(created.Status, 0);
    EXPECT_EQ(ReadFileBytes(folder / "new"), ReadFileBytes(folder / "expected"));
    EXPECT_EQ(overwritten.Output, CannotCreate("old"));
    EXPECT_EQ(overwritten.Status, 1);
    EXPECT_EQ(ReadFileBytes(folder / "old"), existing);
}

struct ClosedStreamCase {
    const char* Name;
    std::vector<std::string> Arguments;
    bool CloseInput, CloseOutput;
    std::string Output;
    int Status;
    bool Encrypts;  // whether "out" ends up as the encryption of "plain"
};

void PrintTo(const ClosedStreamCase& c, std::ostream* os) { *os << c.Name; }

// A closed descriptor stays taken by a placeholder that fails like a closed one: reading a
// closed standard input is an I/O error (EBADF, 9) at the first prompt that needs it, and
// the output file never receives console text in place of a closed standard output.
const ClosedStreamCase ClosedStreamCases[] = {
    {"InputAtModePrompt", {}, true, false, RecordBanner + ModePrompt + InOutError(EBADF), 1, false},
    {"InputAtInputPrompt", {"e"}, true, false, InputPrompt + InOutError(EBADF), 1, false},
    {"InputAtKeyPrompt", {"e", "plain", "out"}, true, false, KeyPrompt + InOutError(EBADF), 1, false},
    {"InputNotNeeded", {"e", "plain", "out", "key"}, true, false, Frame + Stars(2), 0, true},
    // The pass completes; the text that cannot be delivered at the end makes the status 1.
    {"Output", {"e", "plain", "out", "key"}, false, true, "", 1, true},
};

class ClosedStandardStream : public testing::TestWithParam<ClosedStreamCase> {};

TEST_P(ClosedStandardStream, EndsWithStatusOneWhereItIsNeeded) {
    const ClosedStreamCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(20000));
    ASSERT_EQ(RunKelvorn({"e", "plain", "expected", "key"}, folder.Path()).Status, 0);

    RunOptions options;
    options.CloseInput = c.CloseInput;
    options.CloseOutput = c.CloseOutput;
    const RunResult result = RunKelvorn(c.Arguments, folder.Path(), options);

    EXPECT_EQ(result.Output, c.Output);
    EXPECT_EQ(result.Status, c.Status);
    if (c.Encrypts) {
        EXPECT_EQ(ReadFileBytes(folder / "out"), ReadFileBytes(folder / "expected"));
    } else {
        EXPECT_FALSE(fs::exists(folder / "out"));
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, ClosedStandardStream, testing::ValuesIn(ClosedStreamCases),
                         [](const testing::TestParamInfo<ClosedStreamCase>& testInfo) { return testInfo.param.Name; });

// The memory checker finds no invalid access, no use of an undefined value and no block
// left allocated at the end, on the command-line road and the typed one. It runs the
// program's dynamic twin: it cannot see the heap of a static program.
TEST(MemoryCheck, EncryptAndDecryptRunCleanUnderValgrind) {
    if (KELVORN_SANITIZED) GTEST_SKIP() << "valgrind cannot run a build with sanitizers";
    if (!Installed("valgrind")) GTEST_SKIP() << "valgrind is not installed";
    if (Emulated()) GTEST_SKIP() << "valgrind would check the emulator that runs kelvorn";
    TempFolder folder;
    const std::string plain = PatternBytes(20000);
    WriteFileBytes(folder / "plain", plain);
    RunOptions options;
    options.Program = KELVORN_DYNAMIC_EXE;
    options.Wrapper = {"valgrind", "--error-exitcode=99", "--leak-check=full", "--show-leak-kinds=all",
                       "--errors-for-leak-kinds=all", "--log-file=valgrind.log"};

    const RunResult encrypted = RunKelvorn({"e", "plain", "secret", "key"}, folder.Path(), options);
    EXPECT_EQ(encrypted.Output, Frame + Stars(2));
    EXPECT_EQ(encrypted.Status, 0) << ReadFileBytes(folder / "valgrind.log");

    options.Input = "back\nkey\n";
    const RunResult decrypted = RunKelvorn({"d", "secret"}, folder.Path(), options);
    EXPECT_EQ(decrypted.Output, OutputPrompt + KeyPrompt + Frame + Stars(2));
    EXPECT_EQ(decrypted.Status, 0) << ReadFileBytes(folder / "valgrind.log");
    EXPECT_EQ(ReadFileBytes(folder / "back"), plain);
}

}  // namespace
