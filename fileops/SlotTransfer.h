// The pipelined pass's two ends: the reader that fills slots ahead of the cipher, and the
// writer that writes them behind it, counting stars as it goes.
#pragma once

#include "fileops/PassEnds.h"
#include "fileops/Progress.h"
#include "fileops/SlotRing.h"

// Fills slots in file order, one piece per read, exactly the reads of the one-piece pass.
// A slot ends at a short piece; the slot that ends the pass holds what the last read found
// (maybe nothing) or, after a failed read, the pieces before it and the failure.
void ReadAhead(SlotRing& ring, PassEnds& ends) noexcept;

// Writes slots in file order, one piece per write: before each piece its star, when it earns
// one. After a failed read it writes the pieces before it, then stops the ring with that
// failure; a failed write or star stops it at once. Nothing is written after a failure.
void WriteBehind(SlotRing& ring, PassEnds& ends, ProgressBar& progress) noexcept;
