// What a pass over a file reads from, writes to and shows its progress on. The file pass
// wires these to the input, the output and the console; tests wire them to faults.
#pragma once

#include <cstdint>

enum class CipherDirection { Encrypt, Decrypt };

// Every pass reads, ciphers and writes the file in pieces of this many bytes; the stars are
// counted piece by piece.
constexpr int PieceSize = 8192;

class PassEnds {
public:
    virtual ~PassEnds() = default;

    // Up to count bytes, fewer only at the end of the input; raises on a failed read.
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;

    // All count bytes, or raises.
    virtual void Write(const void* buffer, std::int64_t count) = 0;

    // One more star on the bar, delivered at once; raises when it cannot be.
    virtual void ShowStar() = 0;
};
