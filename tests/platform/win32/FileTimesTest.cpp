// Last-write times on Windows: the existence test's years, attributes, and quiet setting.
// Wine run as root ignores the read-only attribute, so read-only files are not tried here.
#include "platform/FileTimes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/DateTime.h"
#include "platform/FileStream.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

class WindowsFileTimes : public testing::Test {
protected:
    void SetUp() override { WriteFileBytes(Folder / "file", "bytes"); }
    // Clears the hidden and system attributes one test sets, whatever its outcome.
    void TearDown() override { SetFileAttributesA(PathOf("file").c_str(), FILE_ATTRIBUTE_NORMAL); }
    std::string PathOf(const std::string& name) const { return (Folder / name).string(); }

    // Noon UTC on the day, so that no time zone moves it into another year.
    void SetUniversalTime(const std::string& name, year_month_day day) {
        // Midnight of the day plus 12 hours as system time, then converted to the file clock.
        const auto instant = fs::file_time_type::clock::from_sys(sys_seconds(sys_days(day) + hours(12)));
        fs::last_write_time(Folder / name, instant);
    }

    static std::uint32_t Dos(int year, int month, int day, int hour, int minute, int second) {
        return PackDosDateTime({year, month, day, hour, minute, second});
    }

    TempFolder Folder;
};

// FileTimeToDosDateTime is not the judge of the upper year: Wine's accepts 2108 to 2115.
TEST_F(WindowsFileTimes, ExistenceTestTakesYears1980To2107Only) {
    // The DOS date counts years from 1980 in seven bits, so 2107 is the last year it holds.
    struct YearCase { int Year; bool Exists; };
    for (const YearCase c : {YearCase{1979, false}, YearCase{1980, true}, YearCase{2099, true},
                             YearCase{2107, true}, YearCase{2108, false}, YearCase{2115, false}}) {
        SetUniversalTime("file", year_month_day(year(c.Year), month(7), day(1)));
        EXPECT_EQ(FileExists(PathOf("file")), c.Exists) << c.Year;
        const auto found = FindLastWriteDosTime(PathOf("file"));
        ASSERT_TRUE(found.has_value()) << c.Year;
        // A file outside that range still gives a time, but it is zero, and FileExists is false
        // exactly when the time is zero.
        EXPECT_EQ(*found != 0, c.Exists) << c.Year;
        if (c.Exists) {
            EXPECT_EQ(UnpackDosDateTime(*found).Year, c.Year);
        }
    }
}

TEST_F(WindowsFileTimes, FoldersAndMissingNamesAreNoFiles) {
    fs::create_directory(Folder / "folder");
    EXPECT_FALSE(FileExists(PathOf("folder")));
    EXPECT_FALSE(FileExists(PathOf("missing")));
    EXPECT_FALSE(FindLastWriteDosTime(PathOf("missing")).has_value());
    // A folder gives a time, yet FileExists still calls it no file; only a missing name gives
    // nullopt.
    EXPECT_TRUE(FindLastWriteDosTime(PathOf("folder")).has_value());
}

TEST_F(WindowsFileTimes, HiddenAndSystemFilesAreFilesLikeAnyOther) {
    SetFileAttributesA(PathOf("file").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // A leap day with even seconds, which the DOS form stores exactly.
    const std::uint32_t written = Dos(2024, 2, 29, 13, 37, 42);
    SetLastWriteDosTime(PathOf("file"), written);

    EXPECT_TRUE(FileExists(PathOf("file")));
    EXPECT_EQ(FindLastWriteDosTime(PathOf("file")), written);
}

TEST_F(WindowsFileTimes, SetTimeComesBackAndOddSecondsAreDropped) {
    // DOS time keeps seconds in units of two, so 8 comes back unchanged.
    const std::uint32_t even = Dos(2038, 1, 19, 3, 14, 8);
    SetLastWriteDosTime(PathOf("file"), even);
    EXPECT_EQ(FindLastWriteDosTime(PathOf("file")), even);

    // The C run-time sets whole seconds only, so the fraction is set through the handle.
    const HANDLE file = CreateFileA(PathOf("file").c_str(), FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME written{};
    GetFileTime(file, nullptr, nullptr, &written);
    ULARGE_INTEGER later{{written.dwLowDateTime, written.dwHighDateTime}};
    later.QuadPart += 15'000'000;  // 1.5 seconds in units of 100 ns
    written = FILETIME{later.LowPart, later.HighPart};
    // The time becomes 03:14:09.5.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
    // Reading back gives 03:14:08: the half second and the odd second are both dropped.
    EXPECT_EQ(FindLastWriteDosTime(PathOf("file")), even);
}

TEST_F(WindowsFileTimes, HeldFileAndInvalidDateTimesChangeNothing) {
    const std::uint32_t before = Dos(2010, 6, 15, 10, 0, 0);
    SetLastWriteDosTime(PathOf("file"), before);
    {
        TFileStream held(PathOf("file"), TFileStream::Access::OpenRead);
        // The set fails without a message while the file is held open.
        SetLastWriteDosTime(PathOf("file"), Dos(2020, 1, 1, 0, 0, 0));
    }
    EXPECT_EQ(FindLastWriteDosTime(PathOf("file")), before);

    // Zero has month and day zero, the second sets hour 24 on 1 January 2020, and the third is
    // year offset 40 with month 2 and day 30.
    const std::uint32_t invalid[] = {0, (Dos(2020, 1, 1, 0, 0, 0) & 0xFFFF0000u) | (24u << 11),
                                     (40u << 25) | (2u << 21) | (30u << 16)};  // 24:00, 30 February
    for (const std::uint32_t dosTime : invalid) {
        SetLastWriteDosTime(PathOf("file"), dosTime);
        // Each invalid value is refused and the earlier time remains.
        EXPECT_EQ(FindLastWriteDosTime(PathOf("file")), before) << std::hex << dosTime;
    }
}

}  // namespace
