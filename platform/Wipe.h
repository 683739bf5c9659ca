// Overwriting secrets so that they do not outlive their use.
#pragma once

#include <cstddef>
#include <string>

// Fills size bytes at area with 0xFF. The store is made through a volatile function
// pointer, so the optimiser cannot drop it even just before the memory is freed.
void WipeBytes(void* area, std::size_t size) noexcept;

// Wipes all the storage a string owns, its spare capacity included, and empties it. A
// program may store only '\0' at size() and nothing beyond it, so the string first grows over
// its whole capacity, which needs no new storage, and is wiped within its size.
inline void WipeString(std::string& text) noexcept {
    text.resize(text.capacity());
    WipeBytes(text.data(), text.size());
    text.clear();
}
