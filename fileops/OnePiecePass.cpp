// The pass one piece at a time.
#include "fileops/OnePiecePass.h"

#include <cstring>

void RunOnePiecePass(CipherDirection direction, const TKC_blowfish& cipher, std::span<unsigned char, PieceSize> piece,
                     PassEnds& ends, ProgressBar& progress) {
    CbcStream stream(cipher);
    // The last turn reads nothing.
    for (;;) {
        std::memset(piece.data(), 0, piece.size());
        const std::int64_t count = ends.Read(piece.data(), PieceSize);
        CipherPiece(direction, stream, piece.data(), count);
        if (progress.Advance(count)) ends.ShowStar();
        ends.Write(piece.data(), count);
        if (count == 0) break;
    }
}
