// Overwriting secrets.
#include "platform/Wipe.h"

#include <cstring>

namespace {
// The pointer is read afresh at each call, so the compiler cannot treat the fill as the known
// memset and drop it.
void* (*const volatile FillBytes)(void*, int, std::size_t) = std::memset;
}

void WipeBytes(void* area, std::size_t size) noexcept {
    // With a size of zero no call is made, so an empty area's pointer is never passed on.
    if (size != 0) (FillBytes)(area, 0xFF, size);
}
