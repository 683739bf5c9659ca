// Blowfish as a block-cipher component: 64-bit blocks, keys of 8 to 448 bits in whole bytes.
#pragma once

#include <cstdint>

#include "cipher/BlowfishSchedule.h"
#include "cipher/CipherBase.h"

// The operations behave as TKC_blockcipher describes, over one BlowfishSchedule. Blowfish's
// own choices:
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
    BlowfishSchedule Schedule;
    std::uint8_t InitVector[BlowfishBlockBytes];
    ChainBlock ChainRegister;

private:
    friend class CbcStream;
    void CheckInitialized() const;
};

// A CBC stream of its own over a keyed cipher, for passes that run several streams at once:
// it shares the cipher's schedule, read only, and keeps its own chain, which starts at the
// cipher's initial vector and is wiped with the stream. The cipher must stay keyed while the
// stream is used.
class CbcStream {
public:
    // Raises "Blowfish: Not initialized" for a cipher that is not.
    explicit CbcStream(const TKC_blowfish& keyed);
    ~CbcStream();
    CbcStream(const CbcStream&) = delete;
    CbcStream& operator=(const CbcStream&) = delete;

    // Continues decryption after the ciphertext block given, as if the stream had just
    // decrypted it; nullptr restarts from the initial vector.
    void ContinueAfter(const std::uint8_t* previousBlock);

    // As the cipher's EncryptCbc and DecryptCbc, on this stream's chain.
    void Encrypt(const void* input, void* output, std::int32_t size);
    void Decrypt(const void* input, void* output, std::int32_t size);

private:
    const TKC_blowfish& Keyed;
    ChainBlock Chain;
};
