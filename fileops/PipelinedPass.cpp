// The pipelined pass: its threads, from start to join.
#include "fileops/PipelinedPass.h"

#include <system_error>
#include <thread>
#include <vector>

#include "fileops/OnePiecePass.h"
#include "fileops/SlotCipher.h"
#include "fileops/SlotRing.h"
#include "fileops/SlotTransfer.h"

void RunPipelinedPass(CipherDirection direction, std::span<TKC_blockcipher* const> ciphers, PassEnds& ends,
                      ProgressBar& progress, PipelineShape shape) {
    SlotRing ring(shape.Slots, shape.PiecesPerSlot);
    std::vector<std::thread> threads;
    threads.reserve(ciphers.size() + 1);
    const auto joinAll = [&] {
        for (std::thread& thread : threads) thread.join();
        threads.clear();
    };
    // The writer first, the reader last: until the reader runs nothing has been read, so a
    // pass whose ends cannot both start is still whole for the one-piece pass.
    try {
        threads.emplace_back([&] { WriteBehind(ring, ends, progress); });
        // Helper workers that cannot start leave their share to those that did.
        for (std::size_t worker = 1; worker < ciphers.size(); ++worker) {
            try {
                threads.emplace_back([&, worker] { CipherSlots(ring, direction, *ciphers[worker]); });
            } catch (const std::system_error&) {
                break;
            }
        }
        threads.emplace_back([&] { ReadAhead(ring, ends); });
    } catch (const std::system_error&) {
        ring.Stop(nullptr);
        joinAll();
        RunOnePiecePass(direction, *ciphers[0], ends, progress);
        return;
    } catch (...) {
        ring.Stop(nullptr);
        joinAll();
        throw;
    }
    CipherSlots(ring, direction, *ciphers[0]);
    joinAll();
    if (const std::exception_ptr failure = ring.Failure()) std::rethrow_exception(failure);
}
