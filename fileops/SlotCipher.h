// A cipher worker of the pipelined pass: ciphers the slots it claims, in place.
#pragma once

#include "cipher/CipherBase.h"
#include "fileops/PassEnds.h"
#include "fileops/SlotRing.h"

// Encryption is one chain: it has one worker, which claims every slot in turn and carries the
// chaining register from one to the next. Decryption has no chain: each slot starts from the
// ciphertext block before it, so any number of workers, each with its own cipher keyed alike,
// decrypt slots side by side. Returns when there is no more to claim. Raises nothing: a
// failure stops the ring.
void CipherSlots(SlotRing& ring, CipherDirection direction, TKC_blockcipher& cipher) noexcept;
