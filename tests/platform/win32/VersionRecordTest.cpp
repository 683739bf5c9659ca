// The version record through the Windows version service: this test program's own VERSIONINFO,
// and files that carry none.
#include "platform/VersionRecord.h"
#include "support/VersionLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {


TEST(WindowsVersionRecord, OwnProgramFileCarriesTheRecord) {
    const std::string path = ProgramFilePath();
    EXPECT_EQ(fs::path(path).filename(), "kelvorn_unit_tests.exe");
    const Lookup lookup = LookUp(path);
    EXPECT_GT(lookup.Size, 0u);
    EXPECT_EQ(lookup.ProductName, std::string("Kelvorn", 8));  // the value with its NUL
}

TEST(WindowsVersionRecord, FilesWithoutARecordGiveNothing) {
    const fs::path text = fs::temp_directory_path() / "kelvorn-record-text.txt";
    std::ofstream(text) << "no program, no record";
    for (const fs::path& path : {text, text.parent_path() / "kelvorn-missing.exe"}) {
        const Lookup lookup = LookUp(path.string());
        EXPECT_EQ(lookup.Size, 0u) << path;
        EXPECT_TRUE(lookup.BlockZero) << path;
        EXPECT_FALSE(lookup.ProductName.has_value()) << path;
    }
    fs::remove(text);
}

}  // namespace
