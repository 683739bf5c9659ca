// Blowfish's key schedule and block function, and CBC over the block function.
#include "cipher/BlowfishSchedule.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "cipher/CipherBase.h"
#include "platform/Wipe.h"

namespace {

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

// ---- The block function ----------------------------------------------------------------
//
// Every word is held in twin form: a word w as w in bits 0-31 and w's low 24 bits again in
// bits 40-63. In a single dependent chain each round waits for its byte extractions, and on
// x86-64 byte b costs two instructions (shift, then zero-extend) where the other three cost
// one; in the twin form b is bits 56-63, one shift. Sums and XORs of twin words are twin
// words: a carry out of bit 31 lands in bits 32-39, which start at zero in every table entry,
// and two carries cannot climb out of them into bit 40. Bits 32-39 of a chained word
// therefore hold junk that nothing reads.
//
// Independent blocks, the lanes, go through each round side by side, so that the processor
// overlaps their table look-ups. Lanes are unrolled by pack expansion and indexed by constants
// only, so the compiler can keep the words in registers; the helpers are forced inline, as a
// call per round would cost more than the round. Nothing outside this section sees the twin
// form or the lanes.

using TwinSBoxes = std::uint64_t[4][256];
using TwinPArray = std::uint64_t[18];

constexpr std::uint64_t Twin(std::uint32_t word) { return word | (std::uint64_t{word} << 40); }

inline std::uint64_t LoadTwin(const std::uint8_t* bytes) { return Twin(LoadBigEndian32(bytes)); }

inline void StoreTwin(std::uint8_t* bytes, std::uint64_t word) {
    StoreBigEndian32(bytes, static_cast<std::uint32_t>(word));
}

// Whole blocks that decryption runs side by side. 256 MiB in memory decrypts as fast with six
// lanes as with seven or eight, and a fifth faster than with four; six leave registers to spare
// where seven and eight spill (bench/README.md).
constexpr std::size_t DecryptLanes = 6;

// F(x) = ((S0[a] + S1[b]) ^ S2[c]) + S3[d], a being the most significant byte of x.
[[gnu::always_inline]] inline std::uint64_t RoundFunction(const TwinSBoxes& s, std::uint64_t x) {
    return ((s[0][static_cast<std::uint32_t>(x) >> 24] + s[1][x >> 56]) ^ s[2][(x >> 8) & 0xFF]) +
           s[3][x & 0xFF];
}

// y ^= P ^ F(x) in every lane. P joins y first, so only F lies on the dependency chain.
template <std::size_t... Lane>
[[gnu::always_inline]] inline void Round(const TwinSBoxes& s, std::uint64_t p, const std::uint64_t* x,
                                         std::uint64_t* y, std::index_sequence<Lane...>) {
    ((y[Lane] = (y[Lane] ^ p) ^ RoundFunction(s, x[Lane])), ...);
}

// The sixteen rounds in every lane. Encryption takes the P-array forwards, decryption
// backwards; nothing else differs.
template <bool Backwards, std::size_t... Lane>
[[gnu::always_inline]] inline void Rounds(const TwinSBoxes& s, const TwinPArray& p, std::uint64_t* left,
                                          std::uint64_t* right, std::index_sequence<Lane...> lanes) {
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

template <bool Backwards, std::size_t Lanes>
[[gnu::always_inline]] inline void Rounds(const TwinSBoxes& s, const TwinPArray& p, std::uint64_t (&left)[Lanes],
                                          std::uint64_t (&right)[Lanes]) {
    Rounds<Backwards>(s, p, left, right, std::make_index_sequence<Lanes>{});
}

// One block of bytes.
template <bool Backwards>
void CipherBlock(const TwinSBoxes& s, const TwinPArray& p, const std::uint8_t* input, std::uint8_t* output) {
    std::uint64_t left[] = {LoadTwin(input)}, right[] = {LoadTwin(input + 4)};
    Rounds<Backwards>(s, p, left, right);
    StoreTwin(output, left[0]);
    StoreTwin(output + 4, right[0]);
}

// Whole blocks of CBC encryption: one dependent chain, held in two twin words rather than in
// bytes from block to block; its speed is the speed of a round's critical path.
void EncryptChain(const TwinSBoxes& s, const TwinPArray& p, ChainBlock& chain, const std::uint8_t* in,
                  std::uint8_t* out, std::int32_t blocks) {
    std::uint64_t left[] = {LoadTwin(chain)}, right[] = {LoadTwin(chain + 4)};
    for (; blocks > 0; --blocks, in += BlowfishBlockBytes, out += BlowfishBlockBytes) {
        left[0] ^= LoadTwin(in);
        right[0] ^= LoadTwin(in + 4);
        Rounds<false>(s, p, left, right);
        StoreTwin(out, left[0]);
        StoreTwin(out + 4, right[0]);
    }
    StoreTwin(chain, left[0]);
    StoreTwin(chain + 4, right[0]);
}

// Whole blocks of CBC decryption, independent once their ciphertext is known: in lanes, each
// block decrypted and XORed with the ciphertext block before it. A pack's blocks are all read
// before any is written, so out may be in; in, out and the chain move on past the pack.
template <std::size_t... Lane>
[[gnu::always_inline]] inline void DecryptPack(const TwinSBoxes& s, const TwinPArray& p, std::uint32_t& chainLeft,
                                               std::uint32_t& chainRight, const std::uint8_t*& in, std::uint8_t*& out,
                                               std::index_sequence<Lane...>) {
    constexpr std::size_t Lanes = sizeof...(Lane);
    // previous[i] is the ciphertext block before lane i's, previous[Lanes] the last one.
    const std::uint32_t previousLeft[] = {chainLeft, LoadBigEndian32(in + BlowfishBlockBytes * Lane)...};
    const std::uint32_t previousRight[] = {chainRight, LoadBigEndian32(in + BlowfishBlockBytes * Lane + 4)...};
    std::uint64_t left[] = {Twin(previousLeft[Lane + 1])...};
    std::uint64_t right[] = {Twin(previousRight[Lane + 1])...};
    Rounds<true>(s, p, left, right);
    (StoreBigEndian32(out + BlowfishBlockBytes * Lane, static_cast<std::uint32_t>(left[Lane]) ^ previousLeft[Lane]),
     ...);
    (StoreBigEndian32(out + BlowfishBlockBytes * Lane + 4,
                      static_cast<std::uint32_t>(right[Lane]) ^ previousRight[Lane]),
     ...);
    chainLeft = previousLeft[Lanes];
    chainRight = previousRight[Lanes];
    in += BlowfishBlockBytes * Lanes;
    out += BlowfishBlockBytes * Lanes;
}

void DecryptChain(const TwinSBoxes& s, const TwinPArray& p, ChainBlock& chain, const std::uint8_t* in,
                  std::uint8_t* out, std::int32_t blocks) {
    std::uint32_t chainLeft = LoadBigEndian32(chain);
    std::uint32_t chainRight = LoadBigEndian32(chain + 4);
    for (; blocks >= static_cast<std::int32_t>(DecryptLanes); blocks -= DecryptLanes) {
        DecryptPack(s, p, chainLeft, chainRight, in, out, std::make_index_sequence<DecryptLanes>{});
    }
    for (; blocks > 0; --blocks) DecryptPack(s, p, chainLeft, chainRight, in, out, std::make_index_sequence<1>{});
    StoreBigEndian32(chain, chainLeft);
    StoreBigEndian32(chain + 4, chainRight);
}

}  // namespace

// ---- The key schedule --------------------------------------------------------------------

void BlowfishSchedule::Build(const std::uint8_t* key, std::int32_t keyLength) noexcept {
    // The key bytes cycle over all 72 bytes of the P-array, regardless of word boundaries.
    std::uint8_t cycledKey[sizeof InitialPArray];
    for (std::int32_t i = 0; i < std::int32_t{sizeof cycledKey}; ++i) cycledKey[i] = key[i % keyLength];
    for (int i = 0; i < 18; ++i) PArray[i] = Twin(InitialPArray[i] ^ LoadBigEndian32(cycledKey + 4 * i));
    for (int box = 0; box < 4; ++box) {
        for (int i = 0; i < 256; ++i) SBoxes[box][i] = Twin(InitialSBoxes[box][i]);
    }

    // A block of zeros, encrypted again and again, refills the P-array and then the S-boxes
    // two entries at a time; each encryption already uses the entries refilled before it. A
    // table entry starts with bits 32-39 clear, so it takes the block's words anew in twin form.
    std::uint64_t left[1] = {0}, right[1] = {0};
    const auto refill = [&](std::uint64_t* pair) {
        Rounds<false>(SBoxes, PArray, left, right);
        pair[0] = Twin(static_cast<std::uint32_t>(left[0]));
        pair[1] = Twin(static_cast<std::uint32_t>(right[0]));
    };
    for (int i = 0; i < 18; i += 2) refill(PArray + i);
    for (auto& box : SBoxes) {
        for (int i = 0; i < 256; i += 2) refill(box + i);
    }
    // The key bytes and the block that built the tables are key material too: they are wiped
    // here, as the tables are by Wipe, rather than left on the stack.
    WipeBytes(cycledKey, sizeof cycledKey);
    WipeBytes(left, sizeof left);
    WipeBytes(right, sizeof right);
}

void BlowfishSchedule::Wipe() noexcept {
    WipeBytes(SBoxes, sizeof SBoxes);
    WipeBytes(PArray, sizeof PArray);
}

// ---- The modes over the block function -------------------------------------------------

void BlowfishSchedule::EncryptBlock(const std::uint8_t* input, std::uint8_t* output) const noexcept {
    CipherBlock<false>(SBoxes, PArray, input, output);
}

void BlowfishSchedule::DecryptBlock(const std::uint8_t* input, std::uint8_t* output) const noexcept {
    CipherBlock<true>(SBoxes, PArray, input, output);
}

void BlowfishSchedule::EncryptCbc(ChainBlock& chain, const std::uint8_t* input, std::uint8_t* output,
                                  std::int32_t size) const noexcept {
    if (size <= 0) return;
    const std::int32_t whole = size - size % BlowfishBlockBytes;
    EncryptChain(SBoxes, PArray, chain, input, output, whole / BlowfishBlockBytes);
    CbcTail(chain, input + whole, output + whole, size - whole);
}

void BlowfishSchedule::DecryptCbc(ChainBlock& chain, const std::uint8_t* input, std::uint8_t* output,
                                  std::int32_t size) const noexcept {
    if (size <= 0) return;
    const std::int32_t whole = size - size % BlowfishBlockBytes;
    DecryptChain(SBoxes, PArray, chain, input, output, whole / BlowfishBlockBytes);
    CbcTail(chain, input + whole, output + whole, size - whole);
}

// The last (incomplete) block is XORed with E(chain), the forward transform in both
// directions, and the chain stays, so a following call continues from the last whole block.
void BlowfishSchedule::CbcTail(const ChainBlock& chain, const std::uint8_t* input, std::uint8_t* output,
                               std::int32_t tail) const noexcept {
    if (tail == 0) return;
    std::uint8_t keystream[BlowfishBlockBytes];
    EncryptBlock(chain, keystream);
    XorBytes(input, keystream, output, tail);
    WipeBytes(keystream, sizeof keystream);
}
