// The banner of copies of the built program whose version record was removed or damaged:
// the values come from the program file itself, and the program still works.
#include <gtest/gtest.h>

#include "cli/Expected.h"
#include "cli/RecordCopy.h"
#include "support/RunProgram.h"

using namespace Expected;

void WriteChangedCopy(const std::filesystem::path& copy, const std::function<void(std::string& program)>& change) {
    std::string program = ReadFileBytes(BuiltProgram());
    change(program);
    WriteFileBytes(copy, program);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
}

TEST_P(DamagedRecord, EmptiesOnlyWhatCannotBeReadAndTheProgramStillWorks) {
    const RecordCopyCase& c = GetParam();
    TempFolder folder;
    const std::filesystem::path copy = folder / ("kelvorn-copy" + BuiltProgram().extension().string());
    c.Make(copy);

    const RunResult banner = RunKelvorn({}, folder.Path(), {.Input = std::string("q").append(Enter()), .Program = copy});
    EXPECT_EQ(banner.Output, Banner(c.Release, c.Notice) + ModePrompt);
    EXPECT_EQ(banner.Status, 0);

    WriteFileBytes(folder / "plain", PatternBytes(1000));
    const RunResult job = RunKelvorn({"e", "plain", "out", "key"}, folder.Path(), {.Input = "", .Program = copy});
    EXPECT_EQ(job.Output, Frame + Stars(1));
    EXPECT_EQ(job.Status, 0);
    const RunResult reference = RunKelvorn({"e", "plain", "reference", "key"}, folder.Path());
    ASSERT_EQ(reference.Status, 0);
    EXPECT_EQ(ReadFileBytes(folder / "out"), ReadFileBytes(folder / "reference"));
}
