// Blowfish: key schedule, block transforms and the ECB, CBC and CFB-8 modes.
#include "cipher/Blowfish.h"

#include <cstring>

#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/Wipe.h"

namespace {

constexpr std::int32_t BlockBytes = 8;

// Words are big-endian wherever bytes become words, whatever the processor's own order.
inline std::uint32_t LoadBigEndian32(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

inline void StoreBigEndian32(std::uint8_t* bytes, std::uint32_t word) {
    bytes[0] = static_cast<std::uint8_t>(word >> 24);
    bytes[1] = static_cast<std::uint8_t>(word >> 16);
    bytes[2] = static_cast<std::uint8_t>(word >> 8);
    bytes[3] = static_cast<std::uint8_t>(word);
}

// F(x) = ((S0[a] + S1[b]) ^ S2[c]) + S3[d], a being the most significant byte of x.
inline std::uint32_t RoundFunction(const std::uint32_t (&s)[4][256], std::uint32_t x) {
    return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

}  // namespace

TKC_blowfish::TKC_blowfish(TComponent* owner) : TKC_blockcipher(owner) {
    AlgorithmName = "Blowfish";
    BlockSizeBits = 64;
    MaxKeySizeBits = 448;
    AlgorithmId = 5;
    WipeKey();
}

TKC_blowfish::~TKC_blowfish() {
    if (Initialized) WipeKey();
}

void TKC_blowfish::InitKey(const void* key, std::int32_t size, const void* initVector) {
    // A refused key must not leave the previous one usable, so the wipe comes before the test.
    if (Initialized) WipeKey();
    if (size <= 0 || size > MaxKeySizeBits || size % 8 != 0) {
        throw Exception(FormatText("Blowfish: Invalid key size - %d", std::int64_t{size}));
    }
    const auto* keyBytes = static_cast<const std::uint8_t*>(key);
    const std::int32_t keyLength = size / 8;

    std::memcpy(SBoxes, InitialSBoxes, sizeof SBoxes);
    std::memcpy(PArray, InitialPArray, sizeof PArray);

    // The key bytes cycle over all 72 bytes of the P-array, regardless of word boundaries.
    std::int32_t j = 0;
    for (std::uint32_t& p : PArray) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k) {
            word = (word << 8) | keyBytes[j];
            j = (j + 1) % keyLength;
        }
        p ^= word;
    }

    // Each encryption already uses the entries refilled before it.
    std::uint8_t block[BlockBytes] = {};
    for (int i = 0; i < 18; i += 2) {
        EncryptBlock(block, block);
        PArray[i] = LoadBigEndian32(block);
        PArray[i + 1] = LoadBigEndian32(block + 4);
    }
    for (auto& box : SBoxes) {
        for (int i = 0; i < 256; i += 2) {
            EncryptBlock(block, block);
            box[i] = LoadBigEndian32(block);
            box[i + 1] = LoadBigEndian32(block + 4);
        }
    }
    WipeBytes(block, sizeof block);  // it holds the last two S-box entries

    if (initVector != nullptr) {
        std::memcpy(InitVector, initVector, sizeof InitVector);
    } else {
        std::memset(InitVector, 0xFF, sizeof InitVector);
        EncryptBlock(InitVector, InitVector);
    }
    std::memcpy(ChainRegister, InitVector, sizeof ChainRegister);
    Initialized = true;
}

void TKC_blowfish::WipeKey() {
    WipeBytes(SBoxes, sizeof SBoxes);
    WipeBytes(PArray, sizeof PArray);
    WipeBytes(InitVector, sizeof InitVector);
    WipeBytes(ChainRegister, sizeof ChainRegister);
    Initialized = false;
}

void TKC_blowfish::ResetChain() { std::memcpy(ChainRegister, InitVector, sizeof ChainRegister); }

void TKC_blowfish::EncryptEcb(const void* input, void* output) {
    CheckInitialized();
    EncryptBlock(static_cast<const std::uint8_t*>(input), static_cast<std::uint8_t*>(output));
}

void TKC_blowfish::DecryptEcb(const void* input, void* output) {
    CheckInitialized();
    DecryptBlock(static_cast<const std::uint8_t*>(input), static_cast<std::uint8_t*>(output));
}

void TKC_blowfish::EncryptCbc(const void* input, void* output, std::int32_t size) {
    CheckInitialized();
    if (size <= 0) return;
    const auto* in = static_cast<const std::uint8_t*>(input);
    auto* out = static_cast<std::uint8_t*>(output);
    std::uint8_t scratch[BlockBytes];

    // Whole blocks
    for (std::int32_t n = size / BlockBytes; n > 0; --n) {
        XorBytes(in, ChainRegister, scratch, BlockBytes);
        EncryptBlock(scratch, scratch);
        std::memcpy(out, scratch, BlockBytes);
        std::memcpy(ChainRegister, scratch, BlockBytes);
        in += BlockBytes;
        out += BlockBytes;
    }
    // Last (incomplete) block: XORed with E(ChainRegister) in both directions, and the
    // register stays, so a following call continues from the last whole block.
    if (const std::int32_t tail = size % BlockBytes; tail != 0) {
        EncryptBlock(ChainRegister, scratch);
        XorBytes(in, scratch, out, tail);
    }
    WipeBytes(scratch, sizeof scratch);
}

void TKC_blowfish::DecryptCbc(const void* input, void* output, std::int32_t size) {
    CheckInitialized();
    if (size <= 0) return;
    const auto* in = static_cast<const std::uint8_t*>(input);
    auto* out = static_cast<std::uint8_t*>(output);
    std::uint8_t scratch[BlockBytes];

    // Whole blocks: the ciphertext is kept aside first, since out may be in.
    for (std::int32_t n = size / BlockBytes; n > 0; --n) {
        std::memcpy(scratch, in, BlockBytes);
        DecryptBlock(in, out);
        XorBytes(out, ChainRegister, out, BlockBytes);
        std::memcpy(ChainRegister, scratch, BlockBytes);
        in += BlockBytes;
        out += BlockBytes;
    }
    // Last (incomplete) block: the forward transform, exactly as when encrypting.
    if (const std::int32_t tail = size % BlockBytes; tail != 0) {
        EncryptBlock(ChainRegister, scratch);
        XorBytes(in, scratch, out, tail);
    }
    WipeBytes(scratch, sizeof scratch);
}

void TKC_blowfish::EncryptCfb8(const void* input, void* output, std::int32_t size) {
    CheckInitialized();
    if (size <= 0) return;
    const auto* in = static_cast<const std::uint8_t*>(input);
    auto* out = static_cast<std::uint8_t*>(output);
    std::uint8_t scratch[BlockBytes];
    for (std::int32_t i = 0; i < size; ++i) {
        EncryptBlock(ChainRegister, scratch);
        const auto cipherByte = static_cast<std::uint8_t>(in[i] ^ scratch[0]);
        out[i] = cipherByte;
        std::memmove(ChainRegister, ChainRegister + 1, BlockBytes - 1);
        ChainRegister[BlockBytes - 1] = cipherByte;
    }
    WipeBytes(scratch, sizeof scratch);
}

void TKC_blowfish::DecryptCfb8(const void* input, void* output, std::int32_t size) {
    CheckInitialized();
    if (size <= 0) return;
    const auto* in = static_cast<const std::uint8_t*>(input);
    auto* out = static_cast<std::uint8_t*>(output);
    std::uint8_t scratch[BlockBytes];
    for (std::int32_t i = 0; i < size; ++i) {
        // Both directions feed back the ciphertext byte; take it before out[i] may overwrite it.
        const std::uint8_t cipherByte = in[i];
        EncryptBlock(ChainRegister, scratch);
        out[i] = static_cast<std::uint8_t>(cipherByte ^ scratch[0]);
        std::memmove(ChainRegister, ChainRegister + 1, BlockBytes - 1);
        ChainRegister[BlockBytes - 1] = cipherByte;
    }
    WipeBytes(scratch, sizeof scratch);
}

void TKC_blowfish::EncryptBlock(const std::uint8_t* input, std::uint8_t* output) const {
    const auto& p = PArray;
    const auto& s = SBoxes;
    std::uint32_t l = LoadBigEndian32(input) ^ p[0];
    std::uint32_t r = LoadBigEndian32(input + 4);
    r ^= RoundFunction(s, l) ^ p[1];
    l ^= RoundFunction(s, r) ^ p[2];
    r ^= RoundFunction(s, l) ^ p[3];
    l ^= RoundFunction(s, r) ^ p[4];
    r ^= RoundFunction(s, l) ^ p[5];
    l ^= RoundFunction(s, r) ^ p[6];
    r ^= RoundFunction(s, l) ^ p[7];
    l ^= RoundFunction(s, r) ^ p[8];
    r ^= RoundFunction(s, l) ^ p[9];
    l ^= RoundFunction(s, r) ^ p[10];
    r ^= RoundFunction(s, l) ^ p[11];
    l ^= RoundFunction(s, r) ^ p[12];
    r ^= RoundFunction(s, l) ^ p[13];
    l ^= RoundFunction(s, r) ^ p[14];
    r ^= RoundFunction(s, l) ^ p[15];
    l ^= RoundFunction(s, r) ^ p[16];
    r ^= p[17];
    StoreBigEndian32(output, r);
    StoreBigEndian32(output + 4, l);
}

void TKC_blowfish::DecryptBlock(const std::uint8_t* input, std::uint8_t* output) const {
    const auto& p = PArray;
    const auto& s = SBoxes;
    std::uint32_t l = LoadBigEndian32(input) ^ p[17];
    std::uint32_t r = LoadBigEndian32(input + 4);
    r ^= RoundFunction(s, l) ^ p[16];
    l ^= RoundFunction(s, r) ^ p[15];
    r ^= RoundFunction(s, l) ^ p[14];
    l ^= RoundFunction(s, r) ^ p[13];
    r ^= RoundFunction(s, l) ^ p[12];
    l ^= RoundFunction(s, r) ^ p[11];
    r ^= RoundFunction(s, l) ^ p[10];
    l ^= RoundFunction(s, r) ^ p[9];
    r ^= RoundFunction(s, l) ^ p[8];
    l ^= RoundFunction(s, r) ^ p[7];
    r ^= RoundFunction(s, l) ^ p[6];
    l ^= RoundFunction(s, r) ^ p[5];
    r ^= RoundFunction(s, l) ^ p[4];
    l ^= RoundFunction(s, r) ^ p[3];
    r ^= RoundFunction(s, l) ^ p[2];
    l ^= RoundFunction(s, r) ^ p[1];
    r ^= p[0];
    StoreBigEndian32(output, r);
    StoreBigEndian32(output + 4, l);
}

void TKC_blowfish::CheckInitialized() const {
    if (!Initialized) throw Exception("Blowfish: Not initialized");
}
