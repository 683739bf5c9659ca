// The pass's pieces on the heap.
#include "fileops/PieceMemory.h"

#include "platform/Wipe.h"

// Left uninitialised: every piece is read into before it is used.
PieceMemory::PieceMemory(std::size_t pieces) : Storage(new Room[pieces]), Count(pieces) {}

PieceMemory::~PieceMemory() { WipeBytes(Storage.get(), Count * sizeof(Room)); }
