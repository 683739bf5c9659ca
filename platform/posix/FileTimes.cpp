// Last-write times on POSIX: mtime, taken to local time by the C library's rules (TZ included).
#include "platform/FileTimes.h"

#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DateTime.h"

namespace {

// The time packed as a local DOS date-time; 0 outside 1980 to 2107.
std::uint32_t LocalDosTime(std::time_t time) {
    ::tzset();
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr) return 0;
    return PackDosDateTime(DosFields{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour, local.tm_min, local.tm_sec});
}

}  // namespace

bool FileExists(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           LocalDosTime(status.st_mtime) != 0;
}

std::optional<std::uint32_t> FindLastWriteDosTime(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return std::nullopt;
    return LocalDosTime(status.st_mtime);
}

void SetLastWriteDosTime(const std::string& name, std::uint32_t dosTime) noexcept {
    const int descriptor = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor == -1) return;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && IsValidDosDateTime(dosTime)) {
        const DosFields fields = UnpackDosDateTime(dosTime);
        std::tm local{};
        local.tm_year = fields.Year - 1900;
        local.tm_mon = fields.Month - 1;
        local.tm_mday = fields.Day;
        local.tm_hour = fields.Hour;
        local.tm_min = fields.Minute;
        local.tm_sec = fields.Second;
        local.tm_isdst = -1;  // whatever rule was in force at that date, as on reading
        ::tzset();
        const std::time_t time = ::mktime(&local);
        if (time != -1) {
            const timespec times[2] = {{0, UTIME_OMIT}, {time, 0}};
            ::futimens(descriptor, times);
        }
    }
    ::close(descriptor);
}
