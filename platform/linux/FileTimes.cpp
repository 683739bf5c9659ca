// Last-write times on Linux: mtime, in local time at the offset from UTC in effect when the
// program runs (TZ included).
//
// One offset for every date, as Windows converts file times with its current bias: reading
// and setting then undo each other exactly, so the output gets the input's very instant in
// every season, also in the hour that the end of summer time repeats, which a date's own
// rule cannot tell apart.
#include "platform/FileTimes.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DateTime.h"

namespace {

// Seconds east of UTC, taken once: a run that spans a change of offset still carries its
// instant unchanged.
long LocalOffset() {
    static const long offset = [] {
        ::tzset();
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        return ::localtime_r(&now, &local) != nullptr ? local.tm_gmtoff : 0L;
    }();
    return offset;
}

// The time packed as a local DOS date-time; 0 outside 1980 to 2107.
std::uint32_t LocalDosTime(std::time_t time) {
    const std::time_t local = time + LocalOffset();
    std::tm fields{};
    if (::gmtime_r(&local, &fields) == nullptr) return 0;
    return PackDosDateTime(DosFields{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                                     fields.tm_min, fields.tm_sec});
}

std::time_t UniversalTime(const DosFields& local) {
    std::tm fields{};
    fields.tm_year = local.Year - 1900;
    fields.tm_mon = local.Month - 1;
    fields.tm_mday = local.Day;
    fields.tm_hour = local.Hour;
    fields.tm_min = local.Minute;
    fields.tm_sec = local.Second;
    return ::timegm(&fields) - LocalOffset();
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

// The file must open for reading and writing, be writable by its permission bits (root
// opens a read-only file all the same) and not be held by another process; a file system
// that cannot lock holds nothing back.
void SetLastWriteDosTime(const std::string& name, std::uint32_t dosTime) noexcept {
    if (!IsValidDosDateTime(dosTime)) return;
    const int descriptor = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor == -1) return;
    struct stat status {};
    const bool writable = ::fstat(descriptor, &status) == 0 && (status.st_mode & 0222) != 0;
    const bool heldElsewhere = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (writable && !heldElsewhere) {
        const timespec times[2] = {{0, UTIME_OMIT}, {UniversalTime(UnpackDosDateTime(dosTime)), 0}};
        ::futimens(descriptor, times);
    }
    ::close(descriptor);
}
