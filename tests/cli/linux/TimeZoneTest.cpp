// File times in every season: local time is UTC plus the offset in effect when the program
// runs, for reading, for setting and for the existence test, so the output gets the input's
// very instant, also in the hour that the end of summer time repeats.
#include <gtest/gtest.h>

#include <chrono>

#include "cli/Expected.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

RunOptions InZone(const std::string& zone) {
    RunOptions options;
    options.Environment = {ShiftJisLocale, "TZ=" + zone};
    return options;
}

fs::file_time_type Utc(year_month_day date, seconds timeOfDay) {
    return file_clock::from_sys(sys_days(date) + timeOfDay);
}

struct InstantCase {
    const char* Name;
    const char* Zone;
    fs::file_time_type Instant;  // an even second
};

void PrintTo(const InstantCase& c, std::ostream* os) { *os << c.Name; }

const InstantCase InstantCases[] = {
    // 02:30 local twice on 29 October 2023: summer time (+2), then standard time (+1).
    {"BerlinRepeatedHourFirst", "Europe/Berlin", Utc(2023y / 10 / 29, hours(0) + minutes(30))},
    {"BerlinRepeatedHourSecond", "Europe/Berlin", Utc(2023y / 10 / 29, hours(1) + minutes(30))},
    {"BerlinSummer", "Europe/Berlin", Utc(2023y / 7 / 1, hours(12) + seconds(6))},
    {"BerlinWinter", "Europe/Berlin", Utc(2024y / 1 / 15, hours(23) + minutes(59) + seconds(58))},
    // 01:30 local twice on 5 November 2023: -4, then -5.
    {"NewYorkRepeatedHourFirst", "America/New_York", Utc(2023y / 11 / 5, hours(5) + minutes(30))},
    {"NewYorkRepeatedHourSecond", "America/New_York", Utc(2023y / 11 / 5, hours(6) + minutes(30))},
    {"NewYorkSummer", "America/New_York", Utc(2023y / 7 / 4, hours(3) + minutes(59) + seconds(58))},
    // Half-hour offsets: 02:30 local twice on 2 April 2023 (+10:30, then +9:30); +5:30 all year.
    {"AdelaideRepeatedHourFirst", "Australia/Adelaide", Utc(2023y / 4 / 1, hours(16))},
    {"AdelaideRepeatedHourSecond", "Australia/Adelaide", Utc(2023y / 4 / 1, hours(17))},
    {"KolkataAroundMidnight", "Asia/Kolkata", Utc(2023y / 10 / 28, hours(18) + minutes(30))},
};

// Encrypts "plain", last written at instant, with the time zone set to zone.
RunResult EncryptWrittenAt(const TempFolder& folder, fs::file_time_type instant, const std::string& zone) {
    WriteFileBytes(folder / "plain", "some text");
    fs::last_write_time(folder / "plain", instant);
    return RunKelvorn({"e", "plain", "out", "key"}, folder.Path(), InZone(zone));
}

class TimeInZone : public testing::TestWithParam<InstantCase> {};

TEST_P(TimeInZone, OutputGetsTheInputsInstant) {
    const InstantCase& c = GetParam();
    TempFolder folder;

    const RunResult result = EncryptWrittenAt(folder, c.Instant, c.Zone);

    EXPECT_EQ(result.Output, Expected::Frame + Expected::Stars(1));
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(fs::last_write_time(folder / "out"), c.Instant);
}

INSTANTIATE_TEST_SUITE_P(Zones, TimeInZone, testing::ValuesIn(InstantCases),
                         [](const testing::TestParamInfo<InstantCase>& info) { return info.param.Name; });

struct YearCase {
    const char* Name;
    const char* Zone;
    fs::file_time_type Instant;
    bool Found;  // its local year lies in 1980 to 2107
};

void PrintTo(const YearCase& c, std::ostream* os) { *os << c.Name; }

// Zones without summer time, so that the offset in effect now is the same on any day the
// test runs: India's +5:30 and UTC.
const YearCase YearCases[] = {
    {"KolkataFirstSecondOf1980", "Asia/Kolkata", Utc(1979y / 12 / 31, hours(18) + minutes(30)), true},
    {"KolkataLastSecondsOf1979", "Asia/Kolkata", Utc(1979y / 12 / 31, hours(18) + minutes(29) + seconds(58)), false},
    {"UtcSameInstantIs1979", "UTC", Utc(1979y / 12 / 31, hours(18) + minutes(30)), false},
    {"KolkataLastSecondsOf2107", "Asia/Kolkata", Utc(2107y / 12 / 31, hours(18) + minutes(29) + seconds(58)), true},
    {"KolkataFirstSecondOf2108", "Asia/Kolkata", Utc(2107y / 12 / 31, hours(18) + minutes(30)), false},
    {"UtcSameInstantIs2107", "UTC", Utc(2107y / 12 / 31, hours(18) + minutes(30)), true},
};

class YearsInZone : public testing::TestWithParam<YearCase> {};

TEST_P(YearsInZone, ExistenceTestJudgesTheLocalYear) {
    const YearCase& c = GetParam();
    TempFolder folder;

    const RunResult result = EncryptWrittenAt(folder, c.Instant, c.Zone);

    EXPECT_EQ(result.Output, c.Found ? Expected::Frame + Expected::Stars(1) : Expected::InputNotFound("plain"));
    EXPECT_EQ(result.Status, c.Found ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Zones, YearsInZone, testing::ValuesIn(YearCases),
                         [](const testing::TestParamInfo<YearCase>& info) { return info.param.Name; });

}  // namespace
