// Overwriting secrets so that they do not outlive their use.
#pragma once

#include <cstddef>

// Fills size bytes at area with 0xFF. The store is made through a volatile function
// pointer, so the optimiser cannot drop it even just before the memory is freed.
void WipeBytes(void* area, std::size_t size) noexcept;

#include <string>

// Wipes all the storage a string owns, its spare capacity included, and empties it.
inline void WipeString(std::string& text) noexcept {
    WipeBytes(text.data(), text.capacity());
    text.clear();
}
