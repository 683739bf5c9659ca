// Date-time values and MS-DOS date-times.
#include "platform/DateTime.h"

#include <cmath>

namespace {

constexpr std::int64_t MillisecondsPerDay = 86'400'000;

// Day counts of the proleptic Gregorian calendar, worked from 1 March of year 0 (so the leap
// day falls at the end of a counting year) and shifted so that 30 December 1899 is day 0.
constexpr std::int64_t DaysFromMarch0000To18991230 = 693'899;

// Counts days from 30 December 1899 by treating January and February as months 13 and 14 of the
// year before, so each leap day ends a counting year. A 400-year era has 146,097 days, and
// subtracting 399 floors the division for negative years. Example: 1 January 1900 gives year 1899,
// era 4, yearOfEra 299, dayOfYear 306, dayOfEra 109,513; 584,388 + 109,513 - 693,899 = 2.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - DaysFromMarch0000To18991230;
}

// Inverse of DaysFromCivil. The 1460, 36,524 and 146,096 terms take out the leap days before
// dividing by 365. Example: days 2 gives dayOfEra 109,513, yearOfEra 299, dayOfYear 306,
// monthIndex 10 (March is 0), so 1 January 1900.
void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
    days += DaysFromMarch0000To18991230;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must be 1 to 12 here, or Days is read outside its bounds.
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

}  // namespace

std::uint32_t PackDosDateTime(const DosFields& fields) {
    // The year field has 7 bits, 0 to 127, which is 1980 to 2107.
    if (fields.Year < 1980 || fields.Year > 2107) return 0;
    // The date takes the year offset in bits 9 to 15, the month in 5 to 8 and the day in 0 to 4.
    // The time takes the hour in 11 to 15, the minute in 5 to 10 and half the second in 0 to 4.
    const auto date = static_cast<std::uint32_t>(((fields.Year - 1980) << 9) | (fields.Month << 5) |
                                                 fields.Day);
    const auto time = static_cast<std::uint32_t>((fields.Hour << 11) | (fields.Minute << 5) |
                                                 (fields.Second / 2));
    return date << 16 | time;
}

DosFields UnpackDosDateTime(std::uint32_t dosTime) {
    const std::uint32_t date = dosTime >> 16;
    const std::uint32_t time = dosTime & 0xFFFF;
    // The second comes back doubled, so it is always even and at most 62.
    return DosFields{static_cast<int>(date >> 9) + 1980, static_cast<int>((date >> 5) & 0x0F),
                     static_cast<int>(date & 0x1F),      static_cast<int>(time >> 11),
                     static_cast<int>((time >> 5) & 0x3F), static_cast<int>((time & 0x1F) * 2)};
}

bool IsValidDosDateTime(std::uint32_t dosTime) {
    const DosFields f = UnpackDosDateTime(dosTime);
    // The month is tested before DaysInMonth, and the && stops it from indexing with 0 or 13 to
    // 15.
    return f.Month >= 1 && f.Month <= 12 && f.Day >= 1 && f.Day <= DaysInMonth(f.Year, f.Month) &&
           f.Hour <= 23 && f.Minute <= 59 && f.Second <= 58;
}

double DosDateTimeToDateTime(std::uint32_t dosTime) {
    const DosFields f = UnpackDosDateTime(dosTime);
    const auto days = static_cast<double>(DaysFromCivil(f.Year, f.Month, f.Day));
    const auto seconds = f.Hour * 3600 + f.Minute * 60 + f.Second;
    return days + static_cast<double>(seconds * 1000) / static_cast<double>(MillisecondsPerDay);
}

std::uint32_t DateTimeToDosDateTime(double dateTime) {
    // Rejects NaN and infinities. Keeping the magnitude at 3.0e6 days keeps the millisecond count
    // near 2.6e14, well inside llround's 64-bit result.
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 3.0e6) return 0;
    const auto milliseconds = std::llround(dateTime * static_cast<double>(MillisecondsPerDay));
    std::int64_t days = milliseconds / MillisecondsPerDay;
    std::int64_t ofDay = milliseconds % MillisecondsPerDay;
    // C++ division truncates toward zero, so a negative count leaves a negative remainder.
    // Example: -0.25 gives -21,600,000 ms, so ofDay becomes 64,800,000 and days becomes -1, which
    // is 29 December 1899, 18:00.
    if (ofDay < 0) {
        ofDay += MillisecondsPerDay;
        --days;
    }
    std::int64_t year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    // Years after 2099 give 0 here, although PackDosDateTime itself would accept up to 2107.
    if (year < 1980 || year > 2099) return 0;
    const auto seconds = static_cast<int>(ofDay / 1000);
    return PackDosDateTime(DosFields{static_cast<int>(year), month, day, seconds / 3600,
                                     seconds / 60 % 60, seconds % 60});
}
