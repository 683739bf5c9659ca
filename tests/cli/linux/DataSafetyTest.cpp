// Runs on Linux that must fail without harming the user's files: links, permission bits,
// FIFOs and a file-size limit.
#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/DataSafety.h"
#include "cli/Expected.h"
#include "support/RunProgram.h"

using namespace Expected;
namespace fs = std::filesystem;

namespace {

// Linux's other names of "plain": a path through ".", a symbolic link and a linked folder.
const SameFileCase LinuxNames[] = {
    {"DotSlash", "./plain", nullptr},
    {"SymbolicLink", "soft", [](const fs::path& folder) { fs::create_symlink("plain", folder / "soft"); }},
    {"LinkedFolder", "dir/plain", [](const fs::path& folder) { fs::create_directory_symlink(".", folder / "dir"); }},
};

INSTANTIATE_TEST_SUITE_P(LinuxPaths, InputAsOutput, testing::ValuesIn(LinuxNames), SameFileCaseName);

struct PermissionCase {
    const char* Name;
    fs::perms Mode;
    bool Refused;
};

void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.Name; }

// Read-only means no write bit for anyone; one write bit anywhere makes the file writable
// for whoever the system lets write it.
const PermissionCase PermissionCases[] = {
    {"ReadForAll", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, true},
    {"ReadForOwner", fs::perms::owner_read, true},
    {"ReadAndExecute", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_exec, true},
    {"NoBits", fs::perms::none, true},
    {"WriteForOwnerOnly", fs::perms::owner_write, false},
};

class ReadOnlyOutput : public testing::TestWithParam<PermissionCase> {};

// As on Windows, where a read-only file refuses even an administrator: root included.
TEST_P(ReadOnlyOutput, IsRefusedForAnyUserAndLeftUntouched) {
    const PermissionCase& c = GetParam();
    if (!c.Refused && ::geteuid() != 0) GTEST_SKIP() << "only root opens a file that grants only its owner writing";
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(20000));
    WriteFileBytes(folder / "out", "keep");
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(folder / "out", written);
    fs::permissions(folder / "out", c.Mode);

    const RunResult result = RunKelvorn({"e", "plain", "out", "key"}, folder.Path());

    fs::permissions(folder / "out", fs::perms::owner_all);
    if (c.Refused) {
        EXPECT_EQ(result.Output, CannotCreate("out"));
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(ReadFileBytes(folder / "out"), "keep");
        EXPECT_EQ(fs::last_write_time(folder / "out"), written);
    } else {
        EXPECT_EQ(result.Output, Frame + Stars(2));
        EXPECT_EQ(result.Status, 0);
        EXPECT_EQ(fs::file_size(folder / "out"), 20000u);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyOutput, testing::ValuesIn(PermissionCases),
                         [](const testing::TestParamInfo<PermissionCase>& info) { return info.param.Name; });

TEST(BadInput, FoldersDevicesAndFifosAreNotFound) {
    TempFolder folder;
    fs::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_symlink("nowhere", folder / "dangling");

    for (const std::string input : {"folder", "fifo", "/dev/zero", "dangling"}) {
        const RunResult result = RunKelvorn({"e", input, "out", "key"}, folder.Path());
        EXPECT_EQ(result.Output, InputNotFound(input));
        EXPECT_EQ(result.Status, 1);
    }
    EXPECT_FALSE(fs::exists(folder / "out"));
}

TEST(WriteFailure, FileSizeLimitShowsStarsThenWriteErrorAndKeepsWhatWasWritten) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(100000));
    fs::last_write_time(folder / "plain", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));

    const RunResult result = RunKelvorn({"e", "plain", "out", "key"}, folder.Path(), {.Input = "", .CloseOutputEarly = false, .FileSizeLimit = 20000});

    // Pieces of 8192: the third piece's star (24 %) comes before its write fails.
    EXPECT_EQ(result.Output, Frame + Stars(3) + WriteError);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(fs::file_size(folder / "out"), 20000u);
    EXPECT_NE(fs::last_write_time(folder / "out"), fs::last_write_time(folder / "plain"));
}

}  // namespace
