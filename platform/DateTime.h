// Date-time values (days since 30 December 1899, fraction = time of day, local time)
// and their conversions to and from MS-DOS date-times.
#pragma once

#include <cstdint>

struct DosFields {
    int Year, Month, Day, Hour, Minute, Second;
};

// Packs the fields (the second halved, an odd one dropped); 0 when the year lies outside
// 1980 to 2107. The fields are taken as they are: the caller passes a real time.
std::uint32_t PackDosDateTime(const DosFields& fields);
DosFields UnpackDosDateTime(std::uint32_t dosTime);

// True when every field names a real calendar time (month 1-12, day within its month, ...).
bool IsValidDosDateTime(std::uint32_t dosTime);

// Exact for every valid DOS date-time.
double DosDateTimeToDateTime(std::uint32_t dosTime);

// Rounds to the nearest millisecond first; 0 when the year lies before 1980 or after 2099.
std::uint32_t DateTimeToDosDateTime(double dateTime);
