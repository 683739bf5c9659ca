// The pass one piece at a time.
#include "fileops/OnePiecePass.h"

#include <cstring>

#include "fileops/CipherFile.h"
#include "platform/Wipe.h"

namespace {

// One piece of the file; it holds plain text at some point of every turn. On a cache line:
// the system copies each piece in and out of it, and an 8-byte misalignment costs those
// copies about 30 % more.
struct alignas(64) PieceBuffer {
    PieceBuffer() = default;
    ~PieceBuffer() { WipeBytes(Bytes, sizeof Bytes); }
    PieceBuffer(const PieceBuffer&) = delete;
    PieceBuffer& operator=(const PieceBuffer&) = delete;

    unsigned char Bytes[PieceSize];
};

}  // namespace

void RunOnePiecePass(CipherDirection direction, TKC_blockcipher& cipher, PassEnds& ends, ProgressBar& progress) {
    // The last turn reads nothing.
    PieceBuffer piece;
    for (;;) {
        std::memset(piece.Bytes, 0, sizeof piece.Bytes);
        const auto count = static_cast<std::int32_t>(ends.Read(piece.Bytes, PieceSize));
        if (direction == CipherDirection::Encrypt) {
            cipher.EncryptCbc(piece.Bytes, piece.Bytes, count);
        } else {
            cipher.DecryptCbc(piece.Bytes, piece.Bytes, count);
        }
        if (progress.Advance(count)) ends.ShowStar();
        ends.Write(piece.Bytes, count);
        if (count == 0) break;
    }
}
