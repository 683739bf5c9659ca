// Copies of kelvorn.exe whose VERSIONINFO resource was removed or altered; the program reads
// it through the system's version service.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "cli/Expected.h"
#include "cli/RecordCopy.h"
#include "support/ProgramBytes.h"
#include "support/RunProgram.h"

using namespace Expected;

namespace {

// Deletes the copy's resources, of which the version record is the only one, with the system's
// resource editor. (Wine's deletes a single resource in name only.)
void RemoveRecord(const std::filesystem::path& copy) {
    std::filesystem::copy_file(BuiltProgram(), copy);
    const HANDLE update = BeginUpdateResourceA(copy.string().c_str(), TRUE);
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(EndUpdateResourceA(update, FALSE));
}

const RecordCopyCase RecordCopyCases[] = {
    {"RecordRemoved", RemoveRecord, ": Release ", " "},
    // A NUL unit inside a value ends the value there.
    {"NulInsideProductName",
     [](const std::filesystem::path& copy) {
         WriteChangedCopy(copy, [](std::string& program) { program[FindUtf16(program, "Kelvorn") + 4] = '\0'; });
     },
     "Ke: Release 1.20", RecordNotice},
    {"OtherProductVersion",
     [](const std::filesystem::path& copy) {
         WriteChangedCopy(copy, [](std::string& program) { program[FindUtf16(program, "1.20") + 4] = '3'; });
     },
     "Kelvorn: Release 1.30", RecordNotice},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Copies, DamagedRecord, testing::ValuesIn(RecordCopyCases), RecordCopyCaseName);
