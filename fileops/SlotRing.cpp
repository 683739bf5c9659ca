// The slots' hand-over.
#include "fileops/SlotRing.h"

// Memory holds Slots × PiecesPerSlot pieces end to end, slot i starting at piece i ×
// PiecesPerSlot; all slots start Free, so the reader fills the first Slots sequences without
// waiting.
SlotRing::SlotRing(PipelineShape shape)
    : Memory(shape.Slots * shape.PiecesPerSlot),
      PiecesPerSlot(shape.PiecesPerSlot),
      BytesPerSlot(static_cast<std::int64_t>(shape.PiecesPerSlot) * PieceSize),
      Stages(shape.Slots, Stage::Free) {}

bool SlotRing::AwaitStage(std::int64_t sequence, Stage stage, std::condition_variable& changed) {
    std::unique_lock lock(Guard);
    const std::size_t slot = SlotOf(sequence);
    // A stop at or before this sequence also ends the wait, and the return then says the stage was
    // never reached.
    changed.wait(lock, [&] { return sequence >= StopsAt || Stages[slot] == stage; });
    return sequence < StopsAt;
}

void SlotRing::MoveTo(std::int64_t sequence, Stage stage, std::condition_variable& changed) {
    {
        std::lock_guard lock(Guard);
        Stages[SlotOf(sequence)] = stage;
    }
    // Several workers may wait for a filled slot; each wait below re-checks its own condition.
    changed.notify_all();
}

bool SlotRing::AwaitFree(std::int64_t sequence) { return AwaitStage(sequence, Stage::Free, FreeChanged); }

void SlotRing::MarkFilled(std::int64_t sequence, bool last) {
    {
        std::lock_guard lock(Guard);
        // LastSlot is set under the same lock as the stage, so a worker that sees this slot Filled
        // also sees where claiming ends.
        if (last) LastSlot = sequence;
        Stages[SlotOf(sequence)] = Stage::Filled;
    }
    FilledChanged.notify_all();
}

std::int64_t SlotRing::ClaimFilled() {
    std::unique_lock lock(Guard);
    // With LastSlot 4, sequences 0 to 4 are claimed and the next call gives -1.
    const auto ended = [&] { return NextToClaim > LastSlot || NextToClaim >= StopsAt; };
    FilledChanged.wait(lock, [&] { return ended() || Stages[SlotOf(NextToClaim)] == Stage::Filled; });
    if (ended()) return -1;
    const std::int64_t sequence = NextToClaim++;
    // Ciphering keeps the slot from matching Filled again, while NextToClaim moving on lets other
    // workers claim later slots meanwhile.
    Stages[SlotOf(sequence)] = Stage::Ciphering;
    return sequence;
}

void SlotRing::MarkCiphered(std::int64_t sequence) { MoveTo(sequence, Stage::Ciphered, CipheredChanged); }

bool SlotRing::AwaitCiphered(std::int64_t sequence) { return AwaitStage(sequence, Stage::Ciphered, CipheredChanged); }

void SlotRing::MarkFree(std::int64_t sequence) { MoveTo(sequence, Stage::Free, FreeChanged); }

void SlotRing::Stop(std::int64_t sequence, std::exception_ptr failure) {
    {
        std::lock_guard lock(Guard);
        // Only a lower sequence replaces the stop, keeping the failure of the earliest one.
        if (sequence >= StopsAt) return;
        StopsAt = sequence;
        StopFailure = std::move(failure);
    }
    // Threads of every stage may be waiting on a sequence now past the stop, so all three are
    // woken.
    FreeChanged.notify_all();
    FilledChanged.notify_all();
    CipheredChanged.notify_all();
}

std::exception_ptr SlotRing::Failure() {
    std::lock_guard lock(Guard);
    return StopFailure;
}
