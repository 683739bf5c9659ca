// Blowfish's component operations, each over the schedule and this cipher's chain.
#include "cipher/Blowfish.h"

#include <cstring>

#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/Wipe.h"

namespace {

const std::uint8_t* Bytes(const void* area) { return static_cast<const std::uint8_t*>(area); }
std::uint8_t* Bytes(void* area) { return static_cast<std::uint8_t*>(area); }

}  // namespace

// Ends with WipeKey so a new cipher starts unkeyed: every operation except ResetChain raises until
// InitKey succeeds.
TKC_blowfish::TKC_blowfish(TComponent* owner) : TKC_blockcipher(owner) {
    AlgorithmName = "Blowfish";
    BlockSizeBits = BlowfishBlockBytes * 8;
    MaxKeySizeBits = 448;
    AlgorithmId = 5;
    WipeKey();
}

TKC_blowfish::~TKC_blowfish() {
    // A cipher that is not initialised has already been wiped, by the constructor or by an earlier
    // WipeKey, so only a keyed one needs wiping here.
    if (Initialized) WipeKey();
}

void TKC_blowfish::InitKey(const void* key, std::int32_t size, const void* initVector) {
    // A refused key must not leave the previous one usable, so the wipe comes before the test.
    if (Initialized) WipeKey();
    // The size is in bits: 128 passes and builds from 16 bytes, while 0, 100 (not a multiple of 8)
    // and 456 (over 448) are refused.
    if (size <= 0 || size > MaxKeySizeBits || size % 8 != 0) {
        throw Exception(FormatText("Blowfish: Invalid key size - %d", std::int64_t{size}));
    }
    Schedule.Build(Bytes(key), size / 8);
    if (initVector != nullptr) {
        std::memcpy(InitVector, initVector, sizeof InitVector);
    } else {
        // The derived vector depends only on the key, so the same key always gives the same
        // starting chain.
        std::memset(InitVector, 0xFF, sizeof InitVector);
        Schedule.EncryptBlock(InitVector, InitVector);
    }
    // The chain starts at the vector; ResetChain returns it here so that the next stream starts
    // afresh under the same key.
    std::memcpy(ChainRegister, InitVector, sizeof ChainRegister);
    Initialized = true;
}

void TKC_blowfish::WipeKey() {
    Schedule.Wipe();
    WipeBytes(InitVector, sizeof InitVector);
    WipeBytes(ChainRegister, sizeof ChainRegister);
    Initialized = false;
}

void TKC_blowfish::ResetChain() { std::memcpy(ChainRegister, InitVector, sizeof ChainRegister); }

void TKC_blowfish::EncryptEcb(const void* input, void* output) {
    CheckInitialized();
    Schedule.EncryptBlock(Bytes(input), Bytes(output));
}

void TKC_blowfish::DecryptEcb(const void* input, void* output) {
    CheckInitialized();
    Schedule.DecryptBlock(Bytes(input), Bytes(output));
}

void TKC_blowfish::EncryptCbc(const void* input, void* output, std::int32_t size) {
    CheckInitialized();
    // The chain register carries over between calls, so consecutive calls form one CBC stream; a
    // partial last block leaves the chain where the last whole block left it.
    Schedule.EncryptCbc(ChainRegister, Bytes(input), Bytes(output), size);
}

void TKC_blowfish::DecryptCbc(const void* input, void* output, std::int32_t size) {
    CheckInitialized();
    Schedule.DecryptCbc(ChainRegister, Bytes(input), Bytes(output), size);
}

void TKC_blowfish::EncryptCfb8(const void* input, void* output, std::int32_t size) {
    CheckInitialized();
    const auto* in = Bytes(input);
    auto* out = Bytes(output);
    std::uint8_t keystream[BlowfishBlockBytes];
    for (std::int32_t i = 0; i < size; ++i) {
        // Each byte costs one whole block encryption, and only the keystream's first byte is used.
        Schedule.EncryptBlock(ChainRegister, keystream);
        const auto cipherByte = static_cast<std::uint8_t>(in[i] ^ keystream[0]);
        out[i] = cipherByte;
        // The register slides left by one byte and the new ciphertext byte enters last: r0..r7
        // becomes r1..r7,c.
        std::memmove(ChainRegister, ChainRegister + 1, BlowfishBlockBytes - 1);
        ChainRegister[BlowfishBlockBytes - 1] = cipherByte;
    }
    // The keystream is key-derived, so it is wiped rather than left on the stack.
    WipeBytes(keystream, sizeof keystream);
}

void TKC_blowfish::DecryptCfb8(const void* input, void* output, std::int32_t size) {
    CheckInitialized();
    const auto* in = Bytes(input);
    auto* out = Bytes(output);
    std::uint8_t keystream[BlowfishBlockBytes];
    for (std::int32_t i = 0; i < size; ++i) {
        // Both directions feed back the ciphertext byte; take it before out[i] may overwrite it.
        const std::uint8_t cipherByte = in[i];
        Schedule.EncryptBlock(ChainRegister, keystream);
        out[i] = static_cast<std::uint8_t>(cipherByte ^ keystream[0]);
        std::memmove(ChainRegister, ChainRegister + 1, BlowfishBlockBytes - 1);
        ChainRegister[BlowfishBlockBytes - 1] = cipherByte;
    }
    WipeBytes(keystream, sizeof keystream);
}

void TKC_blowfish::CheckInitialized() const {
    if (!Initialized) throw Exception("Blowfish: Not initialized");
}

CbcStream::CbcStream(const TKC_blowfish& keyed) : Keyed(keyed) {
    keyed.CheckInitialized();
    ContinueAfter(nullptr);
}

CbcStream::~CbcStream() { WipeBytes(Chain, sizeof Chain); }

void CbcStream::ContinueAfter(const std::uint8_t* previousBlock) {
    // In CBC decryption the chain is the ciphertext block before; passing the last block of the
    // preceding piece lets a stream start mid-file.
    std::memcpy(Chain, previousBlock != nullptr ? previousBlock : Keyed.InitVector, sizeof Chain);
}

void CbcStream::Encrypt(const void* input, void* output, std::int32_t size) {
    // Only Chain changes, and the schedule is read-only, so several streams over one cipher leave
    // each other and its ChainRegister alone.
    Keyed.Schedule.EncryptCbc(Chain, Bytes(input), Bytes(output), size);
}

void CbcStream::Decrypt(const void* input, void* output, std::int32_t size) {
    Keyed.Schedule.DecryptCbc(Chain, Bytes(input), Bytes(output), size);
}
