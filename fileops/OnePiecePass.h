// The pass one piece at a time: every piece is read, ciphered, counted and written before the
// next is read. Small files take this pass, and it defines what every pass must look like.
#pragma once

#include <span>

#include "cipher/Blowfish.h"
#include "fileops/PassEnds.h"
#include "fileops/Progress.h"

// Runs in piece until a read delivers nothing, on one CBC stream over the keyed cipher, so the
// file is one CBC stream. A failure propagates as raised, after the stars and the writes of
// the pieces before it.
void RunOnePiecePass(CipherDirection direction, const TKC_blowfish& cipher, std::span<unsigned char, PieceSize> piece,
                     PassEnds& ends, ProgressBar& progress);

// count bytes of data, in place, onward on stream.
inline void CipherPiece(CipherDirection direction, CbcStream& stream, unsigned char* data, std::int64_t count) {
    if (direction == CipherDirection::Encrypt) {
        stream.Encrypt(data, data, static_cast<std::int32_t>(count));
    } else {
        stream.Decrypt(data, data, static_cast<std::int32_t>(count));
    }
}
