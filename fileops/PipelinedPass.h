// The pass that reads ahead, ciphers and writes behind through a few bounded slots, with a
// thread for each end and one or more cipher workers. What it shows and writes is exactly
// what the one-piece pass would: the same reads and writes in the same order, each star
// before its piece's write, nothing written after a failure, a failed read reported after
// the pieces before it are written.
#pragma once

#include <cstddef>
#include <span>

#include "cipher/CipherBase.h"
#include "fileops/PassEnds.h"
#include "fileops/Progress.h"

struct PipelineShape {
    std::size_t Slots;          // at least one more than the cipher workers
    std::size_t PiecesPerSlot;  // at least 1
};

// One cipher worker per cipher given, each keyed alike: the calling thread works with the
// first. Encryption takes exactly one. The threads are joined before it returns; it raises
// the pass's failure, if any, as raised by the end or the cipher that failed. When not even
// the threads of the two ends can be started, it runs the one-piece pass instead.
void RunPipelinedPass(CipherDirection direction, std::span<TKC_blockcipher* const> ciphers, PassEnds& ends,
                      ProgressBar& progress, PipelineShape shape);
