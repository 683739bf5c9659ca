// Runs on Windows that must fail without harming the user's files, and outputs that are not
// files. Share mode 0 does the work: a file held by one open cannot be opened again.
#include <gtest/gtest.h>

#include <windows.h>

#include "cli/Expected.h"
#include "support/RunProgram.h"

using namespace Expected;
namespace fs = std::filesystem;

namespace {

struct SameFileCase {
    const char* Name;
    const char* OutputPath;  // names "plain" some other way
};

void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.Name; }

// The folder holds "plain" and a hard link "hard" to it.
const SameFileCase SameFileCases[] = {
    {"SameName", "plain"},       {"DotBackslash", ".\\plain"}, {"OtherLetterCase", "PLAIN"},
    {"HardLink", "hard"},        {"AbsolutePath", ""},
};

class InputAsOutput : public testing::TestWithParam<SameFileCase> {};

TEST_P(InputAsOutput, FailsToCreateAndLeavesInputIntact) {
    TempFolder folder;
    const std::string plain = PatternBytes(30000);
    WriteFileBytes(folder / "plain", plain);
    fs::create_hard_link(folder / "plain", folder / "hard");
    const std::string output = *GetParam().OutputPath ? GetParam().OutputPath : (folder / "plain").string();

    const RunResult result = RunKelvorn({"e", "plain", output, "key"}, folder.Path());

    EXPECT_EQ(result.Output, CannotCreate(output));
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(ReadFileBytes(folder / "plain"), plain);
}

INSTANTIATE_TEST_SUITE_P(Paths, InputAsOutput, testing::ValuesIn(SameFileCases),
                         [](const testing::TestParamInfo<SameFileCase>& info) { return info.param.Name; });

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

TEST(BadOutput, MissingFolderOrFolderCannotBeCreated) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", "text");
    fs::create_directory(folder / "folder");

    for (const std::string output : {"missing\\out", "folder"}) {
        const RunResult result = RunKelvorn({"e", "plain", output, "key"}, folder.Path());
        EXPECT_EQ(result.Output, CannotCreate(output)) << output;
        EXPECT_EQ(result.Status, 1);
    }
    EXPECT_FALSE(fs::exists(folder / "missing"));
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

TEST(SpecialOutput, NulDeviceIsWritten) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(20000));

    const RunResult result = RunKelvorn({"e", "plain", "NUL", "key"}, folder.Path());

    EXPECT_EQ(result.Output, Frame + Stars(2));
    EXPECT_EQ(result.Status, 0);
}

TEST(WriteFailure, StandardOutputWithoutReaderEndsWithStatusOne) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", "text");

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"e", "plain", "out", "key"}, std::vector<std::string>{}}) {
        // Even Q, which ends with status 0, ends with 1 when its text cannot be delivered.
        const RunResult result = RunKelvorn(arguments, folder.Path(), {.Input = "q\r\n", .CloseOutputEarly = true});
        EXPECT_EQ(result.Status, 1);
    }
}

}  // namespace
