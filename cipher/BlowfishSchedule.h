// Blowfish's keyed schedule, its block function, and CBC over it with the chain held by the caller.
#pragma once

#include <cstdint>

// Blowfish's block: 64 bits.
constexpr std::int32_t BlowfishBlockBytes = 8;

// A CBC chain: the ciphertext block before the next one (the initial vector at the start).
using ChainBlock = std::uint8_t[BlowfishBlockBytes];

// The standard initial values, from which Build starts.
extern const std::uint32_t InitialPArray[18];
extern const std::uint32_t InitialSBoxes[4][256];

// Built once, then only read: any number of CBC streams, on any threads, may share one schedule,
// each with its own chain. The object holds nothing but key material, all of it wiped by Wipe
// and by the destructor; nothing is allocated.
//
// Every operation reads its whole input before it writes the output, so input and output may
// be the same area; sizes count bytes.
class BlowfishSchedule {
public:
    BlowfishSchedule() noexcept { Wipe(); }
    ~BlowfishSchedule() { Wipe(); }
    BlowfishSchedule(const BlowfishSchedule&) = delete;
    BlowfishSchedule& operator=(const BlowfishSchedule&) = delete;

    // The schedule of keyLength (1 to 56, which the caller checks) bytes of key.
    void Build(const std::uint8_t* key, std::int32_t keyLength) noexcept;
    // Overwrites the whole schedule with 0xFF.
    void Wipe() noexcept;

    // One block.
    void EncryptBlock(const std::uint8_t* input, std::uint8_t* output) const noexcept;
    void DecryptBlock(const std::uint8_t* input, std::uint8_t* output) const noexcept;

    // CBC over size bytes from chain. Whole blocks advance the chain; a final partial block
    // (1 to 7 bytes) is XORed with the encryption of the chain, in both directions, and leaves
    // the chain as it was, so consecutive calls whose sizes are multiples of the block size
    // form one stream. A size of 0 or less writes nothing.
    void EncryptCbc(ChainBlock& chain, const std::uint8_t* input, std::uint8_t* output,
                    std::int32_t size) const noexcept;
    void DecryptCbc(ChainBlock& chain, const std::uint8_t* input, std::uint8_t* output,
                    std::int32_t size) const noexcept;

private:
    void CbcTail(const ChainBlock& chain, const std::uint8_t* input, std::uint8_t* output,
                 std::int32_t tail) const noexcept;

    // The S-boxes and the P-array, each word in twin form (BlowfishSchedule.cpp): the form in
    // which the block function runs fastest.
    std::uint64_t SBoxes[4][256];
    std::uint64_t PArray[18];
};
