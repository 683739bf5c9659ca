// The banner of copies of the built program whose version record was removed or damaged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "cli/Expected.h"
#include "support/ProgramBytes.h"
#include "support/RunProgram.h"

using namespace Expected;

namespace {

void RemoveRecord(const std::filesystem::path& copy) {
    const std::string command = std::string("\"" KELVORN_OBJCOPY "\" --remove-section .kelvorn_version \"") +
                                KELVORN_EXE + "\" \"" + copy.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct DamageCase {
    const char* Name;
    std::function<void(std::string& program)> Damage;  // on the bytes of a copy; none to remove the record
    std::string Release, Notice;                         // lines 2 and 3 of the banner
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.Name; }

const DamageCase DamageCases[] = {
    {"RecordRemoved", nullptr, ": Release ", " "},
    // The record's top node claims more room than the section holds: nothing can be found.
    {"RecordLongerThanItsSection",
     [](std::string& program) {
         const std::size_t name = FindUtf16(program, "VS_VERSION_INFO");
         program[name - 6] = program[name - 5] = '\xFF';
     },
     ": Release ", " "},
    // A NUL unit inside a value ends the value there.
    {"NulInsideProductName",
     [](std::string& program) { program[FindUtf16(program, "Kelvorn") + 4] = '\0'; },
     "Ke: Release 1.20", RecordNotice},
};

class DamagedRecord : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedRecord, EmptiesOnlyWhatCannotBeReadAndTheProgramStillWorks) {
    const DamageCase& c = GetParam();
    TempFolder folder;
    const std::filesystem::path copy = folder / "kelvorn-copy";
    if (c.Damage) {
        std::string program = ReadFileBytes(KELVORN_EXE);
        c.Damage(program);
        WriteFileBytes(copy, program);
        std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    } else {
        RemoveRecord(copy);
    }

    const RunResult banner = RunKelvorn({}, folder.Path(), {.Input = "q\n", .Program = copy});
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

INSTANTIATE_TEST_SUITE_P(Copies, DamagedRecord, testing::ValuesIn(DamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.Name; });

}  // namespace
