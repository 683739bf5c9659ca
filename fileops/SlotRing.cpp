// The slots' hand-over.
#include "fileops/SlotRing.h"

#include "fileops/CipherFile.h"
#include "platform/Wipe.h"

// On a cache line, as the one-piece pass's piece: the system copies each piece in and out.
struct alignas(64) SlotRing::Piece {
    unsigned char Bytes[PieceSize];
};

SlotRing::SlotRing(std::size_t slotCount, std::size_t piecesPerSlot)
    : Storage(std::make_unique<Piece[]>(slotCount * piecesPerSlot)),
      BytesPerSlot(static_cast<std::int64_t>(piecesPerSlot) * PieceSize),
      Slots(slotCount) {
    for (std::size_t i = 0; i < slotCount; ++i) Slots[i].Bytes = Storage[i * piecesPerSlot].Bytes;
}

SlotRing::~SlotRing() {
    WipeBytes(Storage.get(), Slots.size() * static_cast<std::size_t>(BytesPerSlot));
    for (Slot& slot : Slots) WipeBytes(slot.ChainIn, sizeof slot.ChainIn);
}

Slot* SlotRing::AwaitStage(std::int64_t sequence, Slot::Stage stage, std::condition_variable& changed) {
    std::unique_lock lock(Guard);
    Slot& slot = At(sequence);
    changed.wait(lock, [&] { return Stopped || slot.State == stage; });
    return Stopped ? nullptr : &slot;
}

void SlotRing::MoveTo(Slot& slot, Slot::Stage stage, std::condition_variable& changed) {
    {
        std::lock_guard lock(Guard);
        slot.State = stage;
    }
    changed.notify_one();
}

Slot* SlotRing::AwaitFree(std::int64_t sequence) { return AwaitStage(sequence, Slot::Stage::Free, FreeChanged); }

void SlotRing::MarkFilled(Slot& slot) { MoveTo(slot, Slot::Stage::Filled, FilledChanged); }

Slot* SlotRing::ClaimFilled() {
    std::unique_lock lock(Guard);
    FilledChanged.wait(lock, [&] { return Stopped || AllClaimed || At(NextToCipher).State == Slot::Stage::Filled; });
    if (Stopped || AllClaimed) return nullptr;
    Slot& slot = At(NextToCipher++);
    slot.State = Slot::Stage::Ciphering;
    if (slot.EndsPass) {
        AllClaimed = true;
        lock.unlock();
        FilledChanged.notify_all();
    } else if (At(NextToCipher).State == Slot::Stage::Filled) {
        // Another slot waits already: wake a second worker for it.
        lock.unlock();
        FilledChanged.notify_one();
    }
    return &slot;
}

void SlotRing::MarkCiphered(Slot& slot) { MoveTo(slot, Slot::Stage::Ciphered, CipheredChanged); }

Slot* SlotRing::AwaitCiphered(std::int64_t sequence) {
    return AwaitStage(sequence, Slot::Stage::Ciphered, CipheredChanged);
}

void SlotRing::MarkFree(Slot& slot) { MoveTo(slot, Slot::Stage::Free, FreeChanged); }

void SlotRing::Stop(std::exception_ptr failure) {
    {
        std::lock_guard lock(Guard);
        if (!FirstFailure) FirstFailure = std::move(failure);
        Stopped = true;
    }
    FreeChanged.notify_all();
    FilledChanged.notify_all();
    CipheredChanged.notify_all();
}

std::exception_ptr SlotRing::Failure() {
    std::lock_guard lock(Guard);
    return FirstFailure;
}
