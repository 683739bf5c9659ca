// Carrying a file's last-write time over to another file, at two-second resolution.
#pragma once

#include <string>

// The file's last-write time as a local date-time value (days since 30 December 1899);
// 0 when no entry of that name is found.
double GetFileTimeStamp(const std::string& name);

// Makes value the file's last-write time when it can; never reports anything. A file that
// fails the existence test or cannot be held for writing, and a value outside 1980 to 2099,
// leave the file as it is.
void SetFileTimeStamp(const std::string& name, double value);
