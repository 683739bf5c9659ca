// The output's last-write time after a run: the input's at two-second resolution, unless
// "-ts" is given or the time cannot be carried.
#include <gtest/gtest.h>

#include <chrono>

#include "cli/Expected.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// sys_days counts UTC days, so each time here is a UTC calendar moment turned into the file clock.
fs::file_time_type At(year_month_day date, seconds timeOfDay) {
    return file_clock::from_sys(sys_days(date) + timeOfDay);
}

struct TimeCase {
    const char* Name;
    fs::file_time_type InputTime;
    std::vector<std::string> ExtraArguments;
    // Expected is read only when Carried is true; otherwise the output must simply carry a time
    // later than the run's start.
    bool Carried;                // the output gets a time near the input's
    fs::file_time_type Expected; // ...this one
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.Name; }

const auto Noon = hours(12) + minutes(34);

// At two-second resolution, second 7 falls to 6 and 8.999 falls to 8. 2099 is the last year that
// is carried and 2100 is not. The switch works in any letter case and after an extra argument.
const TimeCase TimeCases[] = {
    {"EvenSecondCarriedExactly", At(2001y / 2 / 3, Noon + seconds(6)), {}, true, At(2001y / 2 / 3, Noon + seconds(6))},
    {"OddSecondDropped", At(2001y / 2 / 3, Noon + seconds(7)), {}, true, At(2001y / 2 / 3, Noon + seconds(6))},
    {"FractionDropped", At(2001y / 2 / 3, Noon + seconds(8)) + milliseconds(999), {}, true,
     At(2001y / 2 / 3, Noon + seconds(8))},
    {"LastYearThatCanBeSet", At(2099y / 6 / 15, Noon), {}, true, At(2099y / 6 / 15, Noon)},
    {"SwitchKeepsWritingTime", At(2001y / 2 / 3, Noon), {"-ts"}, false, {}},
    {"SwitchInAnyCaseAnywhere", At(2001y / 2 / 3, Noon), {"extra", "-Ts"}, false, {}},
    {"YearsAfter2099AreNotSet", At(2100y / 6 / 15, Noon), {}, false, {}},
};

class TimeStamp : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeStamp, OutputGetsInputsTimeWhenItCan) {
    const TimeCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder / "plain", "some text");
    fs::last_write_time(folder / "plain", c.InputTime);
    // As stored: the C run-time of some systems sets whole seconds only.
    const auto inputTime = fs::last_write_time(folder / "plain");
    std::vector<std::string> arguments{"e", "plain", "out", "key"};
    arguments.insert(arguments.end(), c.ExtraArguments.begin(), c.ExtraArguments.end());

    // The five-second margin lets the check pass even when the file system stores the writing time
    // rounded down coarser than the clock.
    const auto before = fs::file_time_type::clock::now() - seconds(5);
    const RunResult result = RunKelvorn(arguments, folder.Path());

    EXPECT_EQ(result.Status, 0);
    // The nine-byte input earns a single star.
    EXPECT_EQ(result.Output, Expected::Frame + Expected::Stars(1));
    const auto outputTime = fs::last_write_time(folder / "out");
    if (c.Carried) {
        EXPECT_EQ(outputTime, c.Expected);
    } else {
        EXPECT_GT(outputTime, before);
    }
    // The run must leave the input's own time as it was.
    EXPECT_EQ(fs::last_write_time(folder / "plain"), inputTime);
}

INSTANTIATE_TEST_SUITE_P(Runs, TimeStamp, testing::ValuesIn(TimeCases),
                         [](const testing::TestParamInfo<TimeCase>& info) { return info.param.Name; });

// Inputs dated 1975 and 2108 lie outside the years the DOS date format holds, 1980 to 2107. Such
// an input is reported as not found with status 1, and no "out" is created.
TEST(TimeStampRange, InputOutsideDosYearsIsNotFound) {
    TempFolder folder;
    WriteFileBytes(folder / "old", "text");
    fs::last_write_time(folder / "old", At(1975y / 6 / 15, Noon));
    WriteFileBytes(folder / "late", "text");
    fs::last_write_time(folder / "late", At(2108y / 6 / 15, Noon));

    for (const char* name : {"old", "late"}) {
        const RunResult result = RunKelvorn({"e", name, "out", "key"}, folder.Path());
        EXPECT_EQ(result.Output, Expected::InputNotFound(name));
        EXPECT_EQ(result.Status, 1);
    }
    EXPECT_FALSE(fs::exists(folder / "out"));
}

TEST(TimeStampRange, SwitchAsOutputNameWritesThatFileAndKeepsItsTime) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", "text");
    fs::last_write_time(folder / "plain", At(2001y / 2 / 3, Noon));

    // With only two names given, "-ts" is the output name, so the key is read from standard input.
    const RunResult result = RunKelvorn({"e", "plain", "-ts"}, folder.Path(), {.Input = "key" + Enter()});

    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(ReadFileBytes(folder / "-ts").size(), 4u);
    // The output does not get the input's time, so "-ts" still acts as the switch while it also
    // names the file.
    EXPECT_NE(fs::last_write_time(folder / "-ts"), At(2001y / 2 / 3, Noon));
}

}  // namespace
