// Room for a pass's pieces on the heap, wiped when it is released.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "fileops/PassEnds.h"

// Each piece on a cache line: the system copies each piece in and out of it, and an 8-byte
// misalignment costs those copies about 30 % more. Every piece holds plain text at some point,
// on one side of the cipher or the other, so all of them are wiped on release.
class PieceMemory {
public:
    // Raises std::bad_alloc when the memory cannot be had.
    explicit PieceMemory(std::size_t pieces);
    ~PieceMemory();
    PieceMemory(const PieceMemory&) = delete;
    PieceMemory& operator=(const PieceMemory&) = delete;

    // The index-th piece and those after it, PieceSize bytes each.
    unsigned char* At(std::size_t index) { return Storage[index].Bytes; }
    std::span<unsigned char, PieceSize> Piece(std::size_t index) { return std::span<unsigned char, PieceSize>(At(index), PieceSize); }

private:
    struct alignas(64) Room {
        unsigned char Bytes[PieceSize];
    };
    std::unique_ptr<Room[]> Storage;
    std::size_t Count;
};
