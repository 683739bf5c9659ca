// Overwriting secrets so that they do not outlive their use.
#pragma once

#include <cstddef>

// Fills size bytes at area with 0xFF. The store is made through a volatile function
// pointer, so the optimiser cannot drop it even just before the memory is freed.
void WipeBytes(void* area, std::size_t size) noexcept;
