// Date-time values and DOS date-times at the edges of their ranges.
#include <gtest/gtest.h>

#include "platform/DateTime.h"

namespace {

struct DosCase {
    DosFields Fields;
    std::uint32_t Packed;  // 0: outside the DOS years
};

const DosCase DosCases[] = {
    {{1980, 1, 1, 0, 0, 0}, 0x00210000},
    {{1980, 1, 1, 0, 0, 1}, 0x00210000},    // an odd second is dropped
    {{2001, 2, 3, 4, 5, 6}, 0x2A4320A3},
    {{2099, 12, 31, 23, 59, 58}, 0xEF9FBF7D},
    {{2107, 12, 31, 23, 59, 59}, 0xFF9FBF7D},
    {{1979, 12, 31, 23, 59, 59}, 0},
    {{2108, 1, 1, 0, 0, 0}, 0},
};

TEST(DosDateTime, PacksFieldsAndDropsOddSeconds) {
    for (const DosCase& c : DosCases) {
        EXPECT_EQ(PackDosDateTime(c.Fields), c.Packed) << c.Fields.Year << "-" << c.Fields.Month;
    }
}

TEST(DosDateTime, DateTimeValuesRoundTripFrom1980To2099) {
    for (const DosCase& c : DosCases) {
        if (c.Packed == 0 || c.Fields.Year > 2099) continue;
        EXPECT_EQ(DateTimeToDosDateTime(DosDateTimeToDateTime(c.Packed)), c.Packed);
    }
    // Years 2100 to 2107 are read but never set.
    EXPECT_EQ(DateTimeToDosDateTime(DosDateTimeToDateTime(0xFF9FBF7D)), 0u);
    EXPECT_EQ(DateTimeToDosDateTime(DosDateTimeToDateTime(PackDosDateTime({2100, 1, 1, 0, 0, 0}))), 0u);
}

TEST(DosDateTime, DateTimeValueCountsDaysFrom30December1899) {
    EXPECT_DOUBLE_EQ(DosDateTimeToDateTime(PackDosDateTime({1980, 1, 1, 0, 0, 0})), 29221.0);
    EXPECT_DOUBLE_EQ(DosDateTimeToDateTime(PackDosDateTime({2000, 3, 1, 12, 0, 0})), 36586.5);
    EXPECT_EQ(DateTimeToDosDateTime(0.0), 0u);      // what a missing file gives: 1899
    EXPECT_EQ(DateTimeToDosDateTime(-700000.0), 0u);
    EXPECT_EQ(DateTimeToDosDateTime(1.0e300), 0u);
}

TEST(DosDateTime, RoundsToTheNearestMillisecondBeforePacking) {
    // Just under a whole second: only the rounding to milliseconds makes it 12:00:02.
    const double twoSecondsPastNoon = 36586.5 + 2.0 / 86400.0;
    EXPECT_EQ(DateTimeToDosDateTime(twoSecondsPastNoon - 1e-10), PackDosDateTime({2000, 3, 1, 12, 0, 2}));
}

TEST(DosDateTime, ValidityNamesRealCalendarTimes) {
    EXPECT_TRUE(IsValidDosDateTime(PackDosDateTime({2000, 2, 29, 23, 59, 58})));
    EXPECT_FALSE(IsValidDosDateTime(PackDosDateTime({2001, 2, 29, 0, 0, 0})));
    EXPECT_FALSE(IsValidDosDateTime(0));
    EXPECT_FALSE(IsValidDosDateTime(PackDosDateTime({2000, 13, 1, 0, 0, 0})));
    EXPECT_FALSE(IsValidDosDateTime(PackDosDateTime({2000, 1, 1, 24, 0, 0})));
    EXPECT_FALSE(IsValidDosDateTime(PackDosDateTime({2000, 1, 1, 0, 60, 0})));
}

}  // namespace
