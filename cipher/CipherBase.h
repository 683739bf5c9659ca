// The block-cipher component: the interface through which the program drives a cipher.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

// A block cipher with a key, an initial vector and one chaining register.
//
// Units: key sizes, BlockSize and MaxKeySize count bits; buffer sizes count bytes. Sizes are
// signed 32-bit values, and a key size of 0 or less is a size like any other (it is refused).
// Buffers are plain byte areas that the caller makes large enough: one block for the ECB
// operations, size bytes for the buffer operations, size / 8 bytes of key for InitKey.
// In every operation the output may be the very same area as the input. A buffer operation
// with a size of 0 or less writes nothing and leaves the chaining register as it was.
// Failures raise Exception with a text that starts with the algorithm name and a colon.
//
// Lifecycle: a cipher starts not initialised, with its key material already wiped. InitKey
// makes it initialised; WipeKey (also called by InitKey on a keyed cipher before it looks at
// the new key, and by the destructor of a keyed cipher) overwrites every byte of key
// material, initial vector and chaining register with 0xFF and makes it not initialised.
// Every operation except InitKey, WipeKey and ResetChain refuses a cipher that is not
// initialised, before it reads or writes anything.
//
// Constructors and destructors do not dispatch virtually, so this base can neither wipe nor
// be wiped from here: each concrete cipher calls its own WipeKey at the end of its
// constructor and, when Initialized, in its destructor.
class TKC_blockcipher : public TComponent {
public:
    explicit TKC_blockcipher(TComponent* owner);
    ~TKC_blockcipher() override;

    // Wipes a key already set, then sets up the key of size bits from key. With an initial
    // vector (one block) it is taken as given; with nullptr the cipher derives one from the
    // key. The chaining register starts at the initial vector.
    virtual void InitKey(const void* key, std::int32_t size, const void* initVector) = 0;

    // Overwrites the key material, the initial vector and the chaining register with 0xFF.
    virtual void WipeKey() = 0;

    // Restarts the stream: the chaining register becomes the initial vector again. It does not
    // test Initialized.
    virtual void ResetChain() = 0;

    // One block, without chaining; the register is neither read nor changed.
    virtual void EncryptEcb(const void* input, void* output) = 0;
    virtual void DecryptEcb(const void* input, void* output) = 0;

    // CBC over size bytes. Whole blocks advance the chaining register; a final partial block
    // is XORed with the encryption of the register and leaves it as it was, so consecutive
    // calls whose sizes are multiples of the block size form one stream.
    virtual void EncryptCbc(const void* input, void* output, std::int32_t size) = 0;
    virtual void DecryptCbc(const void* input, void* output, std::int32_t size) = 0;

    // CFB with 8-bit feedback over size bytes; every byte advances the chaining register.
    virtual void EncryptCfb8(const void* input, void* output, std::int32_t size) = 0;
    virtual void DecryptCfb8(const void* input, void* output, std::int32_t size) = 0;

    // The cipher's identity as its constructor set it. A value written to a property goes to
    // its sink and changes nothing that is read, so a property loader can assign all three.
    const std::string& Algorithm() const { return AlgorithmName; }
    void SetAlgorithm(const std::string& value) { AlgorithmSink = value; }
    std::int32_t BlockSize() const { return BlockSizeBits; }
    void SetBlockSize(std::int32_t value) { SizeSink = value; }
    std::int32_t MaxKeySize() const { return MaxKeySizeBits; }
    void SetMaxKeySize(std::int32_t value) { SizeSink = value; }

protected:
    std::int32_t AlgorithmId = 0;
    bool Initialized = false;  // set only by a successful InitKey, cleared only by WipeKey
    std::string AlgorithmName;
    std::int32_t BlockSizeBits = 0;
    std::int32_t MaxKeySizeBits = 0;
    std::string AlgorithmSink;
    std::int32_t SizeSink = 0;
};

// output[i] = first[i] XOR second[i] for i from 0 to size - 1, in ascending order; a size of
// 0 or less writes nothing. The output may be either input.
void XorBytes(const void* first, const void* second, void* output, std::int32_t size);
