// Runs that must fail without harming the user's files, and outputs that are not files, on
// every system.
#include <gtest/gtest.h>

#include "cli/DataSafety.h"
#include "cli/Expected.h"
#include "support/RunProgram.h"

using namespace Expected;
namespace fs = std::filesystem;

// Each case gives the input file "plain" again as the output under another name. The run must
// refuse to create the output, end with status 1 and leave the 30000 bytes of "plain" unchanged.
TEST_P(InputAsOutput, FailsToCreateAndLeavesInputIntact) {
    const SameFileCase& c = GetParam();
    TempFolder folder;
    const std::string plain = PatternBytes(30000);
    WriteFileBytes(folder / "plain", plain);
    // Every case gets the hard link, whether or not it names it.
    fs::create_hard_link(folder / "plain", folder / "hard");
    if (c.Link) c.Link(folder.Path());
    // An empty OutputPath stands for the absolute path of "plain".
    const std::string output = *c.OutputPath ? c.OutputPath : (folder / "plain").string();

    // Arguments: mode e, input, output, key, run in the temporary folder.
    const RunResult result = RunKelvorn({"e", "plain", output, "key"}, folder.Path());

    EXPECT_EQ(result.Output, CannotCreate(output));
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(ReadFileBytes(folder / "plain"), plain);
}

namespace {

// The names of "plain" that every system has; each adds its own.
const SameFileCase SameFileCases[] = {
    {"SameName", "plain", nullptr},
    {"HardLink", "hard", nullptr},
    {"AbsolutePath", "", nullptr},
};

// SameFileCaseName turns each case's Name into the test's name.
INSTANTIATE_TEST_SUITE_P(Paths, InputAsOutput, testing::ValuesIn(SameFileCases), SameFileCaseName);

// Both an output under a folder that does not exist and an output that is an existing folder must
// be refused with status 1.
TEST(BadOutput, MissingFolderOrFolderCannotBeCreated) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", "text");
    fs::create_directory(folder / "folder");

    for (const std::string& output : {(fs::path("missing") / "out").string(), std::string("folder")}) {
        const RunResult result = RunKelvorn({"e", "plain", output, "key"}, folder.Path());
        EXPECT_EQ(result.Output, CannotCreate(output)) << output;
        EXPECT_EQ(result.Status, 1);
    }
    // The refusal must not have created the missing folder, and the input must be unchanged.
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_EQ(ReadFileBytes(folder / "plain"), "text");
}

// The null device is accepted as an output: 20000 bytes run to completion with two stars and
// status 0.
TEST(DeviceOutput, NullDeviceIsWrittenWithoutCutting) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(20000));

    const RunResult result = RunKelvorn({"e", "plain", NullDevice(), "key"}, folder.Path());

    EXPECT_EQ(result.Output, Frame + Stars(2));
    EXPECT_EQ(result.Status, 0);
}

// With CloseOutputEarly, standard output has no reader. Both a full command line and an
// interactive quit must then end with status 1.
TEST(WriteFailure, StandardOutputWithoutReaderEndsWithStatusOne) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", "text");

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"e", "plain", "out", "key"}, std::vector<std::string>{}}) {
        // Even Q, which ends with status 0, ends with 1 when its text cannot be delivered.
        const RunResult result = RunKelvorn(arguments, folder.Path(), {.Input = std::string("q").append(Enter()), .CloseOutputEarly = true});
        EXPECT_EQ(result.Status, 1);
    }
}

}  // namespace
