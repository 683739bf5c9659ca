// Copies of the built program whose version record objcopy removed or kept through strip, or
// whose record's bytes were damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "cli/Expected.h"
#include "cli/RecordCopy.h"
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

const RecordCopyCase RecordCopyCases[] = {
    {"RecordRemoved", [](const std::filesystem::path& copy) { Objcopy("--remove-section .kelvorn_version", copy); },
     ": Release ", " "},
    // What a release package does to the program: symbols and debugging information go.
    {"ProgramStripped", [](const std::filesystem::path& copy) { Objcopy("--strip-all", copy); },
     "Kelvorn: Release 1.20", RecordNotice},
    // Every byte of the record zero: no line, no value.
    {"RecordZeroed",
     [](const std::filesystem::path& copy) {
         WriteChangedCopy(copy, [](std::string& program) {
             const std::string lastLine = "Comments=https://kelvorn.example/\n";
             const std::size_t start = FindOnce(program, "StringFileInfo\\041103A4\\CompanyName=");
             const std::size_t end = FindInRecord(program, lastLine) + 10 + lastLine.size();
             std::fill(program.begin() + static_cast<std::ptrdiff_t>(start),
                       program.begin() + static_cast<std::ptrdiff_t>(end), '\0');
         });
     },
     ": Release ", " "},
    // A NUL byte inside a value ends the value there.
    {"NulInsideProductName",
     [](const std::filesystem::path& copy) {
         WriteChangedCopy(copy, [](std::string& program) {
             program[FindInRecord(program, "ProductName=Kelvorn\n") + 24] = '\0';
         });
     },
     "Ke: Release 1.20", RecordNotice},
    {"OtherProductVersion",
     [](const std::filesystem::path& copy) {
         WriteChangedCopy(copy, [](std::string& program) {
             program[FindInRecord(program, "ProductVersion=1.20\n") + 27] = '3';
         });
     },
     "Kelvorn: Release 1.30", RecordNotice},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Copies, DamagedRecord, testing::ValuesIn(RecordCopyCases), RecordCopyCaseName);
