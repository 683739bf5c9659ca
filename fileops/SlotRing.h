// The bounded slots of the pipelined pass and their hand-over between its stages.
//
// Each slot goes round: free -> filled (by the reader) -> ciphered (by a cipher worker) ->
// free again (once the writer has written it). The reader fills slots in file order and the
// writer writes them in file order; cipher workers claim them in file order and may finish
// them in any order. Waits block on condition variables.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

struct Slot {
    enum class Stage { Free, Filled, Ciphering, Ciphered };

    unsigned char* Bytes = nullptr;  // room for the ring's piecesPerSlot pieces
    std::int64_t Length = 0;         // bytes read into it: whole pieces, the last one maybe short
    // Decryption starts its chain from the last whole ciphertext block before the slot; at the
    // start of the file there is none, and the chain is the initial vector.
    bool ChainsFromStart = true;
    std::uint8_t ChainIn[8] = {};
    bool EndsPass = false;              // nothing is read after it: the end, or a failed read
    std::exception_ptr ReadFailure;     // the read after its Length bytes failed with this
    Stage State = Stage::Free;
};

class SlotRing {
public:
    SlotRing(std::size_t slotCount, std::size_t piecesPerSlot);
    // Wipes every slot: each has held plain text, on one side of the cipher or the other.
    ~SlotRing();
    SlotRing(const SlotRing&) = delete;
    SlotRing& operator=(const SlotRing&) = delete;

    std::int64_t SlotBytes() const { return BytesPerSlot; }

    // The reader: the slot for the sequence-th slot's worth of the file, once free.
    Slot* AwaitFree(std::int64_t sequence);
    void MarkFilled(Slot& slot);

    // A cipher worker: the next filled slot in file order. nullptr once the slot that ends
    // the pass has been claimed, or the pass stopped.
    Slot* ClaimFilled();
    void MarkCiphered(Slot& slot);

    // The writer: the sequence-th slot, once ciphered.
    Slot* AwaitCiphered(std::int64_t sequence);
    void MarkFree(Slot& slot);

    // Ends the pass for every stage: each wait returns nullptr from now on. The first failure
    // given is kept; nullptr for the pass's ordinary end.
    void Stop(std::exception_ptr failure);
    std::exception_ptr Failure();

private:
    Slot& At(std::int64_t sequence) { return Slots[static_cast<std::size_t>(sequence) % Slots.size()]; }
    // The sequence-th slot once it reaches stage; nullptr once the pass stopped.
    Slot* AwaitStage(std::int64_t sequence, Slot::Stage stage, std::condition_variable& changed);
    // Hands slot on to the stage whose waiters wait on changed.
    void MoveTo(Slot& slot, Slot::Stage stage, std::condition_variable& changed);

    struct alignas(64) Piece;
    std::unique_ptr<Piece[]> Storage;
    std::int64_t BytesPerSlot;
    std::vector<Slot> Slots;

    std::mutex Guard;
    std::condition_variable FreeChanged;
    std::condition_variable FilledChanged;
    std::condition_variable CipheredChanged;
    std::int64_t NextToCipher = 0;
    bool AllClaimed = false;
    bool Stopped = false;
    std::exception_ptr FirstFailure;
};
