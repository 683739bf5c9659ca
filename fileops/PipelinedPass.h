// The pass that reads ahead, ciphers and writes behind through the slots of a SlotRing, with a
// thread for each end and one or more cipher workers. What it shows and writes is exactly
// what the one-piece pass would: the same reads and writes in the same order, each star
// before its piece's write, nothing written after a failure, a failed read reported after
// the pieces before it are written.
#pragma once

#include "cipher/Blowfish.h"
#include "fileops/PassEnds.h"
#include "fileops/Progress.h"
#include "fileops/SlotRing.h"

// workers cipher workers (encryption takes exactly one), each with a CBC stream of its own
// over the keyed cipher; the calling thread is one of them. The threads are joined before it
// returns; it raises the pass's failure, if any, as raised by the end that failed. When not
// even the threads of the two ends can be started, it runs the one-piece pass instead, in
// the ring's first slot.
void RunPipelinedPass(CipherDirection direction, const TKC_blowfish& cipher, SlotRing& ring, int workers,
                      PassEnds& ends, ProgressBar& progress);
