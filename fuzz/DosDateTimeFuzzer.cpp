// Fuzzes the conversions between MS-DOS date-times, their fields and date-time values (days
// since 30 December 1899): every round trip that should give its start back does, every
// value converts without undefined behaviour, and what comes out is a real calendar time.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>

#include "platform/DateTime.h"

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

int DaysIn(int year, int month) {
    static const int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

bool SameFields(const DosFields& a, const DosFields& b) {
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour && a.Minute == b.Minute &&
           a.Second == b.Second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);

    // Any 32 bits: unpacked and packed again they come back, whether they name a real time
    // or not; converted to a date-time value and back they come back when they do (years
    // 2100 to 2107 are never given back: they are read, but not set).
    const auto dosTime = provider.ConsumeIntegral<std::uint32_t>();
    Require(PackDosDateTime(UnpackDosDateTime(dosTime)) == dosTime, "unpacking and packing again changed the bits");
    const double value = DosDateTimeToDateTime(dosTime);
    if (IsValidDosDateTime(dosTime)) {
        const bool settable = UnpackDosDateTime(dosTime).Year <= 2099;
        Require(DateTimeToDosDateTime(value) == (settable ? dosTime : 0u), "a DOS date-time that does not come back");
    }

    // Any date-time value, NaN and infinities included: either none, or a real time of 1980 to
    // 2099 that lies at most 2 seconds before the value (its milliseconds rounded, then its
    // fraction of a second and an odd second dropped), or half a millisecond after it.
    double anyValue = 0;
    const auto bits = provider.ConsumeIntegral<std::uint64_t>();
    std::memcpy(&anyValue, &bits, sizeof anyValue);
    if (provider.ConsumeBool()) anyValue = provider.ConsumeFloatingPointInRange<double>(29000.0, 73500.0);
    const std::uint32_t packed = DateTimeToDosDateTime(anyValue);
    if (packed != 0) {
        Require(IsValidDosDateTime(packed), "a date-time value packed into no real time");
        const int year = UnpackDosDateTime(packed).Year;
        Require(year >= 1980 && year <= 2099, "a date-time value packed outside 1980 to 2099");
        const double behind = (anyValue - DosDateTimeToDateTime(packed)) * 86400.0;
        Require(behind > -0.001 && behind < 2.001, "a date-time value packed into another time");
    }

    // Real calendar fields: packed into a real DOS date-time that unpacks to them, an odd
    // second dropped, or into 0 outside the years 1980 to 2107.
    DosFields fields{};
    fields.Year = provider.ConsumeIntegralInRange<int>(1970, 2120);
    fields.Month = provider.ConsumeIntegralInRange<int>(1, 12);
    fields.Day = provider.ConsumeIntegralInRange<int>(1, DaysIn(fields.Year, fields.Month));
    fields.Hour = provider.ConsumeIntegralInRange<int>(0, 23);
    fields.Minute = provider.ConsumeIntegralInRange<int>(0, 59);
    fields.Second = provider.ConsumeIntegralInRange<int>(0, 59);
    const std::uint32_t fromFields = PackDosDateTime(fields);
    if (fields.Year < 1980 || fields.Year > 2107) {
        Require(fromFields == 0, "fields outside the DOS years packed");
    } else {
        Require(IsValidDosDateTime(fromFields), "real fields packed into no real time");
        DosFields even = fields;
        even.Second -= even.Second % 2;
        Require(SameFields(UnpackDosDateTime(fromFields), even), "fields that do not come back");
    }
    return 0;
}
