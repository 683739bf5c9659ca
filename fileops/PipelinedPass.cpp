// The pipelined pass: its reader, cipher workers and writer around one SlotRing.
//
// Who does what:
// - The reader fills slots in file order, one piece per read: exactly the reads of the
//   one-piece pass. A slot ends at a short piece. With each slot it stores its length, whether
//   it is the last, and for decryption the ciphertext block before it. The last slot holds
//   what the last read found (maybe nothing) or, after a failed read, the pieces before it and
//   the failure.
// - The cipher workers claim filled slots in file order and cipher them in place, each on a
//   CbcStream of its own over the one keyed cipher. Encryption is one chain, so it has one
//   worker, whose stream runs on from slot to slot. Decryption has no chain between slots: a
//   worker continues each slot from the block the reader stored with it, so any number of
//   workers decrypt slots side by side.
// - The writer writes slots in file order, one piece per write, each piece's star (when it
//   earns one) before it, and frees them for the reader.
//
// The failure rule: the earliest failure in file order wins, and nothing is written after it.
// A thread that fails stops the ring at the slot it was at, and the ring keeps the stop of the
// lowest slot with its failure, whichever thread fails first in time; the slots before a stop
// still go through, so what the one-piece pass would have written before the failure is
// written. A failed read belongs after its slot's bytes: it travels with the slot, and the
// writer stops the ring with it once it has written them. A write or a star that fails stops
// the ring at its own slot; as the writer goes in file order, nothing after it is written.
#include "fileops/PipelinedPass.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "fileops/OnePiecePass.h"
#include "platform/Wipe.h"

namespace {

// What the reader stores with a slot besides its bytes.
struct SlotContents {
    std::int64_t Length = 0;  // whole pieces, the last one maybe short
    bool Last = false;        // nothing is read after it: the end, or a failed read
    std::exception_ptr ReadFailure;  // the read after its Length bytes failed with this
    // Decryption continues after this ciphertext block; at the start of the file there is none.
    bool ChainsFromStart = true;
    ChainBlock ChainIn = {};
};

class Pipeline {
public:
    Pipeline(CipherDirection direction, const TKC_blowfish& cipher, SlotRing& ring, PassEnds& ends,
             ProgressBar& progress)
        : Direction(direction), Cipher(cipher), Ring(ring), Ends(ends), Progress(progress),
          Contents(ring.SlotCount()) {}

    void ReadAhead() noexcept;
    void CipherSlots() noexcept;
    void WriteBehind() noexcept;

private:
    SlotContents& At(std::int64_t sequence) { return Contents[Ring.SlotOf(sequence)]; }
    void Fill(std::int64_t sequence);

    CipherDirection Direction;
    const TKC_blowfish& Cipher;
    SlotRing& Ring;
    PassEnds& Ends;
    ProgressBar& Progress;
    std::vector<SlotContents> Contents;
};

// Reads whole pieces into the slot until it is full, a piece comes short or a read fails.
void Pipeline::Fill(std::int64_t sequence) {
    SlotContents& slot = At(sequence);
    unsigned char* bytes = Ring.Bytes(sequence);
    slot.Length = 0;
    slot.Last = false;
    slot.ReadFailure = nullptr;
    try {
        while (slot.Length < Ring.SlotBytes()) {
            const std::int64_t count = Ends.Read(bytes + slot.Length, PieceSize);
            slot.Length += count;
            if (count < PieceSize) {
                slot.Last = count == 0;
                return;
            }
        }
    } catch (...) {
        slot.ReadFailure = std::current_exception();
        slot.Last = true;
    }
}

void Pipeline::ReadAhead() noexcept {
    // The last whole ciphertext block read so far, where decryption of the next slot starts.
    // All pieces but a slot's last are whole, so a slot's whole blocks are its pieces' blocks.
    // Only decryption needs it: encryption's plain text is never copied out of the slots.
    struct LastBlock {
        ~LastBlock() { WipeBytes(Bytes, sizeof Bytes); }
        bool Seen = false;
        ChainBlock Bytes = {};
    } lastBlock;
    std::int64_t sequence = 0;
    try {
        for (;; ++sequence) {
            if (!Ring.AwaitFree(sequence)) return;
            SlotContents& slot = At(sequence);
            slot.ChainsFromStart = !lastBlock.Seen;
            std::memcpy(slot.ChainIn, lastBlock.Bytes, sizeof slot.ChainIn);
            Fill(sequence);
            const std::int64_t wholeBlocks = slot.Length / BlowfishBlockBytes;
            if (Direction == CipherDirection::Decrypt && wholeBlocks > 0) {
                std::memcpy(lastBlock.Bytes, Ring.Bytes(sequence) + (wholeBlocks - 1) * BlowfishBlockBytes,
                            sizeof lastBlock.Bytes);
                lastBlock.Seen = true;
            }
            const bool last = slot.Last;
            Ring.MarkFilled(sequence, last);
            if (last) return;
        }
    } catch (...) {
        Ring.Stop(sequence, std::current_exception());
    }
}

void Pipeline::CipherSlots() noexcept {
    std::int64_t sequence = 0;
    try {
        CbcStream stream(Cipher);
        while ((sequence = Ring.ClaimFilled()) >= 0) {
            const SlotContents& slot = At(sequence);
            if (Direction == CipherDirection::Decrypt) {
                stream.ContinueAfter(slot.ChainsFromStart ? nullptr : slot.ChainIn);
            }
            CipherPiece(Direction, stream, Ring.Bytes(sequence), slot.Length);
            Ring.MarkCiphered(sequence);
        }
    } catch (...) {
        Ring.Stop(sequence, std::current_exception());
    }
}

void Pipeline::WriteBehind() noexcept {
    std::int64_t sequence = 0;
    try {
        for (;; ++sequence) {
            if (!Ring.AwaitCiphered(sequence)) return;
            const SlotContents& slot = At(sequence);
            const unsigned char* bytes = Ring.Bytes(sequence);
            for (std::int64_t done = 0; done < slot.Length;) {
                const std::int64_t count = std::min<std::int64_t>(PieceSize, slot.Length - done);
                if (Progress.Advance(count)) Ends.ShowStar();
                Ends.Write(bytes + done, count);
                done += count;
            }
            // The one-piece pass ends with a read that delivers nothing, whose count of 0
            // cannot earn a star and whose write writes nothing.
            if (slot.Last) {
                if (slot.ReadFailure) Ring.Stop(sequence, slot.ReadFailure);
                return;
            }
            Ring.MarkFree(sequence);
        }
    } catch (...) {
        Ring.Stop(sequence, std::current_exception());
    }
}

// The pass's threads, joined on every way out. A way out by an exception stops the ring first,
// so that no thread is left waiting for a slot that nobody will hand on.
class PassThreads {
public:
    PassThreads(SlotRing& ring, std::size_t most) : Ring(ring) { Threads.reserve(most); }
    ~PassThreads() {
        if (std::uncaught_exceptions() > UncaughtAtStart) Ring.Stop(0, nullptr);
        JoinAll();
    }
    PassThreads(const PassThreads&) = delete;
    PassThreads& operator=(const PassThreads&) = delete;

    // False when the system cannot start another thread now.
    template <typename Body>
    bool TryStart(Body body) {
        try {
            Threads.emplace_back(body);
            return true;
        } catch (const std::system_error&) {
            return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    void JoinAll() { Threads.clear(); }  // a std::jthread joins as it goes

private:
    SlotRing& Ring;
    int UncaughtAtStart = std::uncaught_exceptions();
    std::vector<std::jthread> Threads;
};

}  // namespace

void RunPipelinedPass(CipherDirection direction, const TKC_blowfish& cipher, SlotRing& ring, int workers,
                      PassEnds& ends, ProgressBar& progress) {
    Pipeline pipeline(direction, cipher, ring, ends, progress);
    {
        PassThreads threads(ring, static_cast<std::size_t>(workers) + 1);
        // The writer first, the reader last: until the reader runs nothing has been read, so a
        // pass whose ends cannot both start is still whole for the one-piece pass. Helper
        // workers that cannot start leave their share to those that did.
        const bool writing = threads.TryStart([&] { pipeline.WriteBehind(); });
        for (int worker = 1; writing && worker < workers; ++worker) {
            if (!threads.TryStart([&] { pipeline.CipherSlots(); })) break;
        }
        if (!writing || !threads.TryStart([&] { pipeline.ReadAhead(); })) {
            ring.Stop(0, nullptr);
            threads.JoinAll();
            RunOnePiecePass(direction, cipher, std::span<unsigned char, PieceSize>(ring.Bytes(0), PieceSize), ends,
                            progress);
            return;
        }
        pipeline.CipherSlots();
    }
    if (const std::exception_ptr failure = ring.Failure()) std::rethrow_exception(failure);
}
