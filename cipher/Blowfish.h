// Blowfish: 64-bit blocks, keys of 8 to 448 bits in whole bytes, and its chaining modes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cipher/CipherBase.h"

// The standard initial values, copied into each object by InitKey.
extern const std::uint32_t InitialPArray[18];
extern const std::uint32_t InitialSBoxes[4][256];

// The operations behave as TKC_blockcipher describes. Blowfish's own choices:
// - InitKey refuses a size outside 8 to 448 bits or not a multiple of 8 with
//   "Blowfish: Invalid key size - %d" (the bits as passed) and leaves the cipher wiped.
//   Without an initial vector it takes eight 0xFF bytes encrypted once under the new key.
// - The other operations, ResetChain aside, raise "Blowfish: Not initialized" on a cipher
//   that is not initialised.
// All key material lives in the object; nothing is allocated.
class TKC_blowfish : public TKC_blockcipher {
public:
    explicit TKC_blowfish(TComponent* owner);
    ~TKC_blowfish() override;

    void InitKey(const void* key, std::int32_t size, const void* initVector) override;
    void WipeKey() override;
    void ResetChain() override;
    void EncryptEcb(const void* input, void* output) override;
    void DecryptEcb(const void* input, void* output) override;
    void EncryptCbc(const void* input, void* output, std::int32_t size) override;
    void DecryptCbc(const void* input, void* output, std::int32_t size) override;
    void EncryptCfb8(const void* input, void* output, std::int32_t size) override;
    void DecryptCfb8(const void* input, void* output, std::int32_t size) override;

protected:
    // The block function: Lanes independent blocks, block i being the words left[i] and
    // right[i] (its bytes 0-3 and 4-7, big-endian), encrypted or decrypted in place with the
    // current tables, whatever Initialized says. The lanes go through each round side by side,
    // so that the processor overlaps their table look-ups. The modes use the tables only
    // through it.
    template <std::size_t Lanes>
    void EncryptBlocks(std::uint32_t (&left)[Lanes], std::uint32_t (&right)[Lanes]) const;
    template <std::size_t Lanes>
    void DecryptBlocks(std::uint32_t (&left)[Lanes], std::uint32_t (&right)[Lanes]) const;
    // The same on words in twin form (Blowfish.cpp), from the twin tables: the shape in which
    // the CBC modes run fastest.
    template <std::size_t Lanes>
    void EncryptBlocks(std::uint64_t (&left)[Lanes], std::uint64_t (&right)[Lanes]) const;
    template <std::size_t Lanes>
    void DecryptBlocks(std::uint64_t (&left)[Lanes], std::uint64_t (&right)[Lanes]) const;

    // One block of bytes through the block function. The whole input is read before any
    // output byte is written, so input and output may be the same 8 bytes.
    void EncryptBlock(const std::uint8_t* input, std::uint8_t* output) const;
    void DecryptBlock(const std::uint8_t* input, std::uint8_t* output) const;

    std::uint8_t InitVector[8];
    std::uint8_t ChainRegister[8];
    std::uint32_t SBoxes[4][256];
    std::uint32_t PArray[18];
    // SBoxes and PArray in twin form, made by InitKey: key material like them.
    std::uint64_t TwinSBoxes[4][256];
    std::uint64_t TwinPArray[18];

private:
    void CheckInitialized() const;
    // The final tail bytes (0 to 7) of either CBC direction, XORed with E(ChainRegister).
    void CipherCbcTail(const std::uint8_t* in, std::uint8_t* out, std::int32_t tail);
};
