// The bounded slots of the pipelined pass and their hand-over from stage to stage: the one
// primitive its threads share. What a slot carries besides its bytes is the pass's business.
//
// The sequence-th slot's worth of the file goes round slot sequence % Slots: free -> filled
// (by the reader) -> ciphered (by a cipher worker) -> free again (once the writer has written
// it). Each hand-over passes the slot, and whatever was stored with it, from one thread to the
// next. The reader fills and the writer writes in file order; cipher workers claim slots in
// file order and may finish them in any order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <vector>

#include "fileops/PieceMemory.h"

struct PipelineShape {
    std::size_t Slots;          // at least one more than the cipher workers
    std::size_t PiecesPerSlot;  // at least 1
};

class SlotRing {
public:
    // Raises std::bad_alloc when the slots cannot be had.
    explicit SlotRing(PipelineShape shape);
    SlotRing(const SlotRing&) = delete;
    SlotRing& operator=(const SlotRing&) = delete;

    std::size_t SlotCount() const { return Stages.size(); }
    std::int64_t SlotBytes() const { return BytesPerSlot; }
    std::size_t SlotOf(std::int64_t sequence) const { return static_cast<std::size_t>(sequence) % Stages.size(); }
    // The bytes of the sequence-th slot; the first slot's are also room for a pass that runs
    // one piece at a time when no thread can start.
    unsigned char* Bytes(std::int64_t sequence) { return Memory.At(SlotOf(sequence) * PiecesPerSlot); }

    // The reader: true once the sequence-th slot is free to fill, false when the pass ends
    // before it. last: no slot is filled after this one.
    bool AwaitFree(std::int64_t sequence);
    void MarkFilled(std::int64_t sequence, bool last);

    // A cipher worker: the sequence of the next filled slot in file order, or -1 once the last
    // slot has been claimed or the pass ends before the next.
    std::int64_t ClaimFilled();
    void MarkCiphered(std::int64_t sequence);

    // The writer: true once the sequence-th slot is ciphered, false when the pass ends before it.
    bool AwaitCiphered(std::int64_t sequence);
    void MarkFree(std::int64_t sequence);

    // Ends the pass at the sequence-th slot: from it on no slot is handed on, while the slots
    // before it still go through every stage. Of several stops the lowest sequence holds, with
    // its failure (nullptr for none), whichever thread stopped first.
    void Stop(std::int64_t sequence, std::exception_ptr failure);
    std::exception_ptr Failure();

private:
    enum class Stage { Free, Filled, Ciphering, Ciphered };

    // Waits until the sequence-th slot reaches stage; false when the pass ends before it.
    bool AwaitStage(std::int64_t sequence, Stage stage, std::condition_variable& changed);
    void MoveTo(std::int64_t sequence, Stage stage, std::condition_variable& changed);

    PieceMemory Memory;
    std::size_t PiecesPerSlot;
    std::int64_t BytesPerSlot;

    std::mutex Guard;
    std::vector<Stage> Stages;
    std::condition_variable FreeChanged;
    std::condition_variable FilledChanged;
    std::condition_variable CipheredChanged;
    std::int64_t NextToClaim = 0;
    std::int64_t LastSlot = std::numeric_limits<std::int64_t>::max();
    std::int64_t StopsAt = std::numeric_limits<std::int64_t>::max();
    std::exception_ptr StopFailure;
};
