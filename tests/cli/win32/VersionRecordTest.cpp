// The banner of copies of kelvorn.exe whose VERSIONINFO resource was removed or altered: the
// values come from the program file itself, through the system's version service.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>

#include "cli/Expected.h"
#include "support/ProgramBytes.h"
#include "support/RunProgram.h"

using namespace Expected;

namespace {

// Deletes the copy's resources, of which the version record is the only one, with the system's
// resource editor. (Wine's deletes a single resource in name only.)
void RemoveRecord(const std::filesystem::path& copy) {
    const HANDLE update = BeginUpdateResourceA(copy.string().c_str(), TRUE);
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(EndUpdateResourceA(update, FALSE));
}

struct CopyCase {
    const char* Name;
    std::function<void(std::string& program)> Alter;  // on the bytes of a copy; none to remove the record
    std::string Release, Notice;                        // lines 2 and 3 of the banner
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.Name; }

const CopyCase CopyCases[] = {
    {"RecordRemoved", nullptr, ": Release ", " "},
    // A NUL unit inside a value ends the value there.
    {"NulInsideProductName", [](std::string& program) { program[FindUtf16(program, "Kelvorn") + 4] = '\0'; },
     "Ke: Release 1.20", RecordNotice},
    {"OtherProductVersion", [](std::string& program) { program[FindUtf16(program, "1.20") + 4] = '3'; },
     "Kelvorn: Release 1.30", RecordNotice},
};

class AlteredRecord : public testing::TestWithParam<CopyCase> {};

TEST_P(AlteredRecord, BannerShowsWhatTheFileHoldsAndTheProgramStillWorks) {
    const CopyCase& c = GetParam();
    TempFolder folder;
    const std::filesystem::path copy = folder / "kelvorn-copy.exe";
    std::string program = ReadFileBytes(BuiltProgram());
    if (c.Alter) c.Alter(program);
    WriteFileBytes(copy, program);
    if (!c.Alter) RemoveRecord(copy);

    const RunResult banner = RunKelvorn({}, folder.Path(), {.Input = "q\r\n", .Program = copy});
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

INSTANTIATE_TEST_SUITE_P(Copies, AlteredRecord, testing::ValuesIn(CopyCases),
                         [](const testing::TestParamInfo<CopyCase>& info) { return info.param.Name; });

}  // namespace
