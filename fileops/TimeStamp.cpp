// The transfer of last-write times through local DOS date-times.
#include "fileops/TimeStamp.h"

#include "platform/DateTime.h"
#include "platform/FileTimes.h"

double GetFileTimeStamp(const std::string& name) {
    const auto dosTime = FindLastWriteDosTime(name);
    // A time that no longer fits DOS form gives 0 too, so that nothing is set from it.
    return dosTime && *dosTime != 0 ? DosDateTimeToDateTime(*dosTime) : 0.0;
}

void SetFileTimeStamp(const std::string& name, double value) {
    if (!FileExists(name)) return;
    SetLastWriteDosTime(name, DateTimeToDosDateTime(value));
}
