// Blowfish: the key schedule, the block function, and the ECB, CBC and CFB-8 modes over it.
#include "cipher/Blowfish.h"

#include <bit>
#include <cstring>
#include <utility>

#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/Wipe.h"

namespace {

constexpr std::int32_t BlockBytes = 8;

// Whole blocks that DecryptCbc decrypts side by side, in twin form. 256 MiB in memory on the
// benchmark machine's Intel Xeon with g++: six twin lanes 0.35 s, seven 0.34 s, eight
// 0.35 s, four 0.43 s; plain 32-bit words at best 0.38 s (eight lanes). Six leave registers
// to spare where seven and eight spill.
constexpr std::int32_t DecryptLanes = 6;

using SBoxTable = std::uint32_t[4][256];
using TwinSBoxTable = std::uint64_t[4][256];

// Words are big-endian wherever bytes become words, whatever the processor's own order. Each
// word moves in one piece (memcpy) and has its bytes reversed in a register where the
// processor is little-endian; byte-by-byte stores of neighbouring words tempt compilers into
// assembling 64-bit values byte by byte.
static_assert(std::endian::native == std::endian::little ||
              std::endian::native == std::endian::big);

inline std::uint32_t FromBigEndian(std::uint32_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        return (word >> 24) | ((word >> 8) & 0xFF00) | ((word << 8) & 0xFF0000) | (word << 24);
    } else {
        return word;
    }
}

inline std::uint32_t LoadBigEndian32(const std::uint8_t* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return FromBigEndian(word);
}

inline void StoreBigEndian32(std::uint8_t* bytes, std::uint32_t word) {
    word = FromBigEndian(word);
    std::memcpy(bytes, &word, sizeof word);
}

// F(x) = ((S0[a] + S1[b]) ^ S2[c]) + S3[d], a being the most significant byte of x.
[[gnu::always_inline]] inline std::uint32_t RoundFunction(const SBoxTable& s, std::uint32_t x) {
    return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

// The twin form of a word w: w in bits 0-31 and w's low 24 bits again in bits 40-63. In a
// single dependent chain each round waits for its byte extractions, and on x86-64 byte b
// costs two instructions (shift, then zero-extend) where the other three cost one; in the
// twin form b is bits 56-63, one shift. Sums and XORs of twin words are twin words: a carry
// out of bit 31 lands in bits 32-39, which start at zero in every table entry, and two
// carries cannot climb out of them into bit 40. Bits 32-39 of a chained word therefore hold
// junk that nothing reads.
constexpr std::uint64_t Twin(std::uint32_t word) {
    return word | (std::uint64_t{word} << 40);
}

[[gnu::always_inline]] inline std::uint64_t RoundFunction(const TwinSBoxTable& s,
                                                          std::uint64_t x) {
    return ((s[0][static_cast<std::uint32_t>(x) >> 24] + s[1][x >> 56]) ^
            s[2][(x >> 8) & 0xFF]) +
           s[3][x & 0xFF];
}

// The block function runs a pack of independent blocks, the lanes, through each round side by
// side; a pack of one is the plain single-block transform. Lanes are unrolled by pack expansion
// and indexed by constants only, so the compiler can keep the words in registers. These helpers
// are forced inline: a call per round would cost more than the round.

// y ^= P ^ F(x) in every lane. P joins y first, so only F lies on the dependency chain.
template <typename SBoxes, typename Word, std::size_t... Lane>
[[gnu::always_inline]] inline void Round(const SBoxes& s, Word p, const Word* x, Word* y,
                                         std::index_sequence<Lane...>) {
    ((y[Lane] = (y[Lane] ^ p) ^ RoundFunction(s, x[Lane])), ...);
}

// The sixteen rounds in every lane. Encryption takes the P-array forwards, decryption
// backwards; nothing else differs.
template <bool Backwards, typename SBoxes, typename Word, std::size_t... Lane>
[[gnu::always_inline]] inline void Rounds(const SBoxes& s, const Word (&p)[18], Word* left,
                                          Word* right, std::index_sequence<Lane...> lanes) {
    auto key = [&p](int i) { return p[Backwards ? 17 - i : i]; };
    ((left[Lane] ^= key(0)), ...);
    Round(s, key(1), left, right, lanes);
    Round(s, key(2), right, left, lanes);
    Round(s, key(3), left, right, lanes);
    Round(s, key(4), right, left, lanes);
    Round(s, key(5), left, right, lanes);
    Round(s, key(6), right, left, lanes);
    Round(s, key(7), left, right, lanes);
    Round(s, key(8), right, left, lanes);
    Round(s, key(9), left, right, lanes);
    Round(s, key(10), right, left, lanes);
    Round(s, key(11), left, right, lanes);
    Round(s, key(12), right, left, lanes);
    Round(s, key(13), left, right, lanes);
    Round(s, key(14), right, left, lanes);
    Round(s, key(15), left, right, lanes);
    Round(s, key(16), right, left, lanes);
    ((right[Lane] ^= key(17)), ...);
    (std::swap(left[Lane], right[Lane]), ...);
}

}  // namespace

template <std::size_t Lanes>
[[gnu::always_inline]] inline void TKC_blowfish::EncryptBlocks(
    std::uint32_t (&left)[Lanes], std::uint32_t (&right)[Lanes]) const {
    Rounds<false>(SBoxes, PArray, left, right, std::make_index_sequence<Lanes>{});
}

template <std::size_t Lanes>
[[gnu::always_inline]] inline void TKC_blowfish::EncryptBlocks(
    std::uint64_t (&left)[Lanes], std::uint64_t (&right)[Lanes]) const {
    Rounds<false>(TwinSBoxes, TwinPArray, left, right, std::make_index_sequence<Lanes>{});
}

template <std::size_t Lanes>
[[gnu::always_inline]] inline void TKC_blowfish::DecryptBlocks(
    std::uint32_t (&left)[Lanes], std::uint32_t (&right)[Lanes]) const {
    Rounds<true>(SBoxes, PArray, left, right, std::make_index_sequence<Lanes>{});
}

template <std::size_t Lanes>
[[gnu::always_inline]] inline void TKC_blowfish::DecryptBlocks(
    std::uint64_t (&left)[Lanes], std::uint64_t (&right)[Lanes]) const {
    Rounds<true>(TwinSBoxes, TwinPArray, left, right, std::make_index_sequence<Lanes>{});
}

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
    std::uint8_t cycledKey[sizeof PArray];
    for (std::int32_t i = 0; i < std::int32_t{sizeof cycledKey}; ++i) {
        cycledKey[i] = keyBytes[i % keyLength];
    }
    for (int i = 0; i < 18; ++i) PArray[i] ^= LoadBigEndian32(cycledKey + 4 * i);

    // A block of zeros, encrypted again and again, refills the P-array and then the S-boxes
    // two entries at a time; each encryption already uses the entries refilled before it.
    std::uint32_t left[1] = {0}, right[1] = {0};
    for (int i = 0; i < 18; i += 2) {
        EncryptBlocks(left, right);
        PArray[i] = left[0];
        PArray[i + 1] = right[0];
    }
    for (auto& box : SBoxes) {
        for (int i = 0; i < 256; i += 2) {
            EncryptBlocks(left, right);
            box[i] = left[0];
            box[i + 1] = right[0];
        }
    }
    // The key bytes and the block that built the tables are key material too: they are wiped
    // here, as the tables are by WipeKey, rather than left on the stack.
    WipeBytes(cycledKey, sizeof cycledKey);
    WipeBytes(left, sizeof left);
    WipeBytes(right, sizeof right);
    for (int box = 0; box < 4; ++box) {
        for (int i = 0; i < 256; ++i) TwinSBoxes[box][i] = Twin(SBoxes[box][i]);
    }
    for (int i = 0; i < 18; ++i) TwinPArray[i] = Twin(PArray[i]);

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
    WipeBytes(TwinSBoxes, sizeof TwinSBoxes);
    WipeBytes(TwinPArray, sizeof TwinPArray);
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

    // Whole blocks: one dependent chain, held in two twin words rather than in the register's
    // bytes; its speed is the speed of a round's critical path.
    std::uint64_t left[1] = {Twin(LoadBigEndian32(ChainRegister))};
    std::uint64_t right[1] = {Twin(LoadBigEndian32(ChainRegister + 4))};
    for (std::int32_t n = size / BlockBytes; n > 0; --n, in += BlockBytes, out += BlockBytes) {
        left[0] ^= Twin(LoadBigEndian32(in));
        right[0] ^= Twin(LoadBigEndian32(in + 4));
        EncryptBlocks(left, right);
        StoreBigEndian32(out, static_cast<std::uint32_t>(left[0]));
        StoreBigEndian32(out + 4, static_cast<std::uint32_t>(right[0]));
    }
    StoreBigEndian32(ChainRegister, static_cast<std::uint32_t>(left[0]));
    StoreBigEndian32(ChainRegister + 4, static_cast<std::uint32_t>(right[0]));
    CipherCbcTail(in, out, size % BlockBytes);
}

void TKC_blowfish::DecryptCbc(const void* input, void* output, std::int32_t size) {
    CheckInitialized();
    if (size <= 0) return;
    const auto* in = static_cast<const std::uint8_t*>(input);
    auto* out = static_cast<std::uint8_t*>(output);

    std::uint32_t chainLeft = LoadBigEndian32(ChainRegister);
    std::uint32_t chainRight = LoadBigEndian32(ChainRegister + 4);
    // Lanes whole blocks, each decrypted and XORed with the ciphertext block before it. All of
    // them are read before anything is written, so out may be in.
    auto decryptCbcBlocks = [&]<std::size_t... Lane>(std::index_sequence<Lane...>) {
        constexpr std::size_t Lanes = sizeof...(Lane);
        // previous[i] is the ciphertext block before lane i's, previous[Lanes] the last one.
        const std::uint32_t previousLeft[] = {chainLeft,
                                              LoadBigEndian32(in + BlockBytes * Lane)...};
        const std::uint32_t previousRight[] = {chainRight,
                                               LoadBigEndian32(in + BlockBytes * Lane + 4)...};
        std::uint64_t left[] = {Twin(previousLeft[Lane + 1])...};
        std::uint64_t right[] = {Twin(previousRight[Lane + 1])...};
        DecryptBlocks(left, right);
        (StoreBigEndian32(out + BlockBytes * Lane,
                          static_cast<std::uint32_t>(left[Lane]) ^ previousLeft[Lane]),
         ...);
        (StoreBigEndian32(out + BlockBytes * Lane + 4,
                          static_cast<std::uint32_t>(right[Lane]) ^ previousRight[Lane]),
         ...);
        chainLeft = previousLeft[Lanes];
        chainRight = previousRight[Lanes];
        in += BlockBytes * Lanes;
        out += BlockBytes * Lanes;
    };
    // Whole blocks are independent once their ciphertext is known, so they go several at a
    // time, and the rest one by one.
    std::int32_t blocks = size / BlockBytes;
    for (; blocks >= DecryptLanes; blocks -= DecryptLanes) {
        decryptCbcBlocks(std::make_index_sequence<DecryptLanes>{});
    }
    for (; blocks > 0; --blocks) decryptCbcBlocks(std::make_index_sequence<1>{});
    StoreBigEndian32(ChainRegister, chainLeft);
    StoreBigEndian32(ChainRegister + 4, chainRight);
    CipherCbcTail(in, out, size % BlockBytes);
}

// The last (incomplete) block is XORed with E(ChainRegister), the forward transform in both
// directions, and the register stays, so a following call continues from the last whole block.
void TKC_blowfish::CipherCbcTail(const std::uint8_t* in, std::uint8_t* out, std::int32_t tail) {
    if (tail == 0) return;
    std::uint8_t scratch[BlockBytes];
    EncryptBlock(ChainRegister, scratch);
    XorBytes(in, scratch, out, tail);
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
    std::uint32_t left[] = {LoadBigEndian32(input)}, right[] = {LoadBigEndian32(input + 4)};
    EncryptBlocks(left, right);
    StoreBigEndian32(output, left[0]);
    StoreBigEndian32(output + 4, right[0]);
}

void TKC_blowfish::DecryptBlock(const std::uint8_t* input, std::uint8_t* output) const {
    std::uint32_t left[] = {LoadBigEndian32(input)}, right[] = {LoadBigEndian32(input + 4)};
    DecryptBlocks(left, right);
    StoreBigEndian32(output, left[0]);
    StoreBigEndian32(output + 4, right[0]);
}

void TKC_blowfish::CheckInitialized() const {
    if (!Initialized) throw Exception("Blowfish: Not initialized");
}
