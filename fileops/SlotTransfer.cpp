// Reading ahead and writing behind.
#include "fileops/SlotTransfer.h"

#include <algorithm>
#include <cstring>

#include "fileops/CipherFile.h"

namespace {

constexpr std::int64_t BlockBytes = 8;

// Reads whole pieces into the slot until it is full, a piece comes short or a read fails.
void Fill(Slot& slot, std::int64_t capacity, PassEnds& ends) {
    slot.Length = 0;
    slot.ReadFailure = nullptr;
    try {
        while (slot.Length < capacity) {
            const std::int64_t count = ends.Read(slot.Bytes + slot.Length, PieceSize);
            slot.Length += count;
            if (count < PieceSize) {
                slot.EndsPass = count == 0;
                return;
            }
        }
        slot.EndsPass = false;
    } catch (...) {
        slot.ReadFailure = std::current_exception();
        slot.EndsPass = true;
    }
}

}  // namespace

void ReadAhead(SlotRing& ring, PassEnds& ends) noexcept {
    // The last whole ciphertext block read so far: where decryption of the next slot starts.
    // All pieces but a slot's last are whole, so the whole blocks of a slot are those of its
    // pieces.
    bool atStart = true;
    std::uint8_t lastBlock[BlockBytes] = {};
    for (std::int64_t sequence = 0;; ++sequence) {
        Slot* slot = ring.AwaitFree(sequence);
        if (slot == nullptr) return;
        slot->ChainsFromStart = atStart;
        std::memcpy(slot->ChainIn, lastBlock, sizeof lastBlock);
        Fill(*slot, ring.SlotBytes(), ends);
        const std::int64_t wholeBlocks = slot->Length / BlockBytes;
        if (wholeBlocks > 0) {
            std::memcpy(lastBlock, slot->Bytes + (wholeBlocks - 1) * BlockBytes, sizeof lastBlock);
            atStart = false;
        }
        const bool last = slot->EndsPass;
        ring.MarkFilled(*slot);
        if (last) return;
    }
}

void WriteBehind(SlotRing& ring, PassEnds& ends, ProgressBar& progress) noexcept {
    try {
        for (std::int64_t sequence = 0;; ++sequence) {
            Slot* slot = ring.AwaitCiphered(sequence);
            if (slot == nullptr) return;
            for (std::int64_t done = 0; done < slot->Length;) {
                const std::int64_t count = std::min<std::int64_t>(PieceSize, slot->Length - done);
                if (progress.Advance(count)) ends.ShowStar();
                ends.Write(slot->Bytes + done, count);
                done += count;
            }
            // The one-piece pass ends with a read that delivers nothing, whose count of 0
            // cannot earn a star and whose write writes nothing.
            if (slot->EndsPass) {
                ring.Stop(slot->ReadFailure);
                return;
            }
            ring.MarkFree(*slot);
        }
    } catch (...) {
        ring.Stop(std::current_exception());
    }
}
