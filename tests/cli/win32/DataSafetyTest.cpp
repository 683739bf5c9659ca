// Runs on Windows that must fail without harming the user's files. Share mode 0 does the
// work: a file held by one open cannot be opened again.
#include <gtest/gtest.h>

#include <windows.h>

#include "cli/DataSafety.h"
#include "cli/Expected.h"
#include "support/RunProgram.h"

using namespace Expected;
namespace fs = std::filesystem;

namespace {

// This test program plays the other process: it holds one file open without sharing.
TEST(HeldByAnotherProcess, InputCannotBeOpenedAndOutputCannotBeCreated) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", "text");
    WriteFileBytes(folder / "out", "precious");

    for (const char* held : {"plain", "out"}) {
        const HANDLE handle = CreateFileA((folder / held).string().c_str(), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        const RunResult result = RunKelvorn({"e", "plain", "out", "key"}, folder.Path());
        CloseHandle(handle);

        EXPECT_EQ(result.Output, held == std::string("plain") ? CannotOpen("plain") : CannotCreate("out"));
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(ReadFileBytes(folder / "out"), "precious");
    }
}

TEST(BadInput, FoldersAndDevicesAreNotFound) {
    TempFolder folder;
    fs::create_directory(folder / "folder");

    for (const std::string input : {"folder", "NUL", "CON"}) {
        const RunResult result = RunKelvorn({"e", input, "out", "key"}, folder.Path());
        EXPECT_EQ(result.Output, InputNotFound(input));
        EXPECT_EQ(result.Status, 1);
    }
    EXPECT_FALSE(fs::exists(folder / "out"));
}

// Windows's other spellings of "plain": a path through "." and the name in other letter case.
const SameFileCase WindowsNames[] = {
    {"DotBackslash", ".\\plain", nullptr},
    {"OtherLetterCase", "PLAIN", nullptr},
};

INSTANTIATE_TEST_SUITE_P(WindowsPaths, InputAsOutput, testing::ValuesIn(WindowsNames), SameFileCaseName);

}  // namespace
