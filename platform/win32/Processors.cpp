// Processor count on Windows: the process's affinity mask, within its processor group.
#include "platform/Processors.h"

#include <bit>
#include <windows.h>

int UsableProcessorCount() noexcept {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) || process == 0) return 1;
    return std::popcount(static_cast<unsigned long long>(process));
}
