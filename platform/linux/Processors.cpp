// Processor count on Linux: the affinity mask, which taskset and cgroup cpusets narrow.
#include "platform/Processors.h"

#include <sched.h>
#include <unistd.h>

int UsableProcessorCount() noexcept {
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (::sched_getaffinity(0, sizeof usable, &usable) == 0) {
        const int count = CPU_COUNT(&usable);
        if (count > 0) return count;
    }
    // A mask wider than cpu_set_t (more than 1024 processors) is refused with EINVAL.
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}
