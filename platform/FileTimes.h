// Files' last-write times as local MS-DOS date-times, and the file existence test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A name counts as an existing file when, followed through links, it is a file (not a
// directory or a device) whose last-write time in local time lies in 1980 to 2107.
bool FileExists(const std::string& name);

// The entry's last-write time, local, packed as a DOS date-time (an odd second and any
// fraction dropped); 0 when that time does not fit the DOS range; none when no entry
// of that name is found.
std::optional<std::uint32_t> FindLastWriteDosTime(const std::string& name);

// Opens name for reading and writing, held exclusively, and makes dosTime (local) its
// last-write time; the access and creation times stay. Quiet: a file that cannot be
// opened, or a date-time with a field out of range (0 among them), changes nothing.
void SetLastWriteDosTime(const std::string& name, std::uint32_t dosTime) noexcept;
