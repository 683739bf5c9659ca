// The pass one piece at a time: every piece is read, ciphered, counted and written before the
// next is read. Small files take this pass, and it defines what every pass must look like.
#pragma once

#include "cipher/CipherBase.h"
#include "fileops/PassEnds.h"
#include "fileops/Progress.h"

// Runs until a read delivers nothing; the cipher's chaining register carries over from piece
// to piece, so the file is one CBC stream. A failure propagates as raised, after the stars
// and the writes of the pieces before it.
void RunOnePiecePass(CipherDirection direction, TKC_blockcipher& cipher, PassEnds& ends, ProgressBar& progress);
