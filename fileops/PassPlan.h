// Which pass a file gets, and how many threads and slots.
#pragma once

#include <cstdint>

#include "fileops/PassEnds.h"
#include "fileops/SlotRing.h"

struct PassPlan {
    int CipherWorkers = 0;  // 0: the one-piece pass, on the calling thread alone
    PipelineShape Shape{0, 0};
};

// A file of a few pieces takes the one-piece pass: a thread costs more to start than the
// overlap could win back. A longer one is pipelined with slots of up to 16 pieces, a quarter
// of the file at most so that reading, ciphering and writing overlap. Encryption is one
// chain and has one worker; decryption has one per processor the process may use, up to 8,
// and no more than the file has slots' worth.
PassPlan PlanPass(CipherDirection direction, std::int64_t inputSize, int processors);
