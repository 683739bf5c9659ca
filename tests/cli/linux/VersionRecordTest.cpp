// The banner of copies of the built program whose version record was removed, kept through
// strip, or damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "cli/Expected.h"
#include "support/ProgramBytes.h"
#include "support/RunProgram.h"

using namespace Expected;

namespace {

// Runs the toolchain's objcopy with these options on the built program, writing copy.
void Objcopy(const std::string& options, const std::filesystem::path& copy) {
    const std::string command = std::string("\"" KELVORN_OBJCOPY "\" ") + options + " \"" + BuiltProgram().string() +
                                "\" \"" + copy.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Where "\041103A4\" and then text lie in the program file: inside the record's line of a
// string, whose key the program's own code never spells so.
std::size_t FindInRecord(const std::string& program, const std::string& text) {
    return FindOnce(program, "\\041103A4\\" + text);
}

struct DamageCase {
    const char* Name;
    const char* Objcopy;                                 // options that make the copy, or
    std::function<void(std::string& program)> Damage;  // a change to the bytes of a copy
    std::string Release, Notice;                         // lines 2 and 3 of the banner
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.Name; }

const DamageCase DamageCases[] = {
    {"RecordRemoved", "--remove-section .kelvorn_version", nullptr, ": Release ", " "},
    // What a release package does to the program: symbols and debugging information go.
    {"ProgramStripped", "--strip-all", nullptr, "Kelvorn: Release 1.20", RecordNotice},
    // Every byte of the record zero: no line, no value.
    {"RecordZeroed", nullptr,
     [](std::string& program) {
         const std::string lastLine = "Comments=https://kelvorn.example/\n";
         const std::size_t start = FindOnce(program, "StringFileInfo\\041103A4\\CompanyName=");
         const std::size_t end = FindInRecord(program, lastLine) + 10 + lastLine.size();
         std::fill(program.begin() + static_cast<std::ptrdiff_t>(start),
                   program.begin() + static_cast<std::ptrdiff_t>(end), '\0');
     },
     ": Release ", " "},
    // A NUL byte inside a value ends the value there.
    {"NulInsideProductName", nullptr,
     [](std::string& program) { program[FindInRecord(program, "ProductName=Kelvorn\n") + 24] = '\0'; },
     "Ke: Release 1.20", RecordNotice},
    {"OtherProductVersion", nullptr,
     [](std::string& program) { program[FindInRecord(program, "ProductVersion=1.20\n") + 27] = '3'; },
     "Kelvorn: Release 1.30", RecordNotice},
};

class DamagedRecord : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedRecord, EmptiesOnlyWhatCannotBeReadAndTheProgramStillWorks) {
    const DamageCase& c = GetParam();
    TempFolder folder;
    const std::filesystem::path copy = folder / "kelvorn-copy";
    if (c.Objcopy) {
        Objcopy(c.Objcopy, copy);
    } else {
        std::string program = ReadFileBytes(BuiltProgram());
        c.Damage(program);
        WriteFileBytes(copy, program);
        std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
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
