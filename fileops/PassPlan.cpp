// The choice of pass.
#include "fileops/PassPlan.h"

#include <algorithm>

#include "fileops/PassEnds.h"

namespace {

constexpr std::int64_t FewestPipelinedPieces = 16;
constexpr std::int64_t MostPiecesPerSlot = 16;  // 128 KiB
constexpr std::int64_t MostDecryptWorkers = 8;
// Beyond one per worker: one being filled, one being written, one spare so that a worker
// that finishes never waits for the writer to free a slot.
constexpr std::int64_t SlotsBeyondWorkers = 3;

}  // namespace

PassPlan PlanPass(CipherDirection direction, std::int64_t inputSize, int processors) {
    const std::int64_t pieces = (inputSize + PieceSize - 1) / PieceSize;
    if (pieces < FewestPipelinedPieces) return {};
    const std::int64_t piecesPerSlot = std::min(MostPiecesPerSlot, pieces / 4);
    std::int64_t workers = 1;
    if (direction == CipherDirection::Decrypt) {
        workers = std::clamp<std::int64_t>(processors, 1, MostDecryptWorkers);
        workers = std::min(workers, pieces / piecesPerSlot);
    }
    return {static_cast<int>(workers),
            {static_cast<std::size_t>(workers + SlotsBeyondWorkers), static_cast<std::size_t>(piecesPerSlot)}};
}
