// Blowfish's chaining modes: CBC with its partial-tail rule, CFB-8, and the chaining register.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cipher/CipherTestSupport.h"

namespace {

using BufferOperation = void (TKC_blockcipher::*)(const void*, void*, std::int32_t);

// All four chaining operations share one signature, so each test below can loop over them through
// a member pointer.
const BufferOperation BufferOperations[] = {
    &TKC_blockcipher::EncryptCbc,
    &TKC_blockcipher::DecryptCbc,
    &TKC_blockcipher::EncryptCfb8,
    &TKC_blockcipher::DecryptCfb8,
};

// Runs operation over data in calls of the given sizes, in place, and returns the result.
Bytes RunInPieces(TKC_blowfish& cipher, BufferOperation operation, Bytes data,
                  const std::vector<std::int32_t>& pieces) {
    // Every piece runs in place and continues from the chaining register left by the piece before
    // it, so the result shows whether the operations can resume where they stopped.
    std::size_t offset = 0;
    for (std::int32_t piece : pieces) {
        (cipher.*operation)(data.data() + offset, data.data() + offset, piece);
        offset += static_cast<std::size_t>(piece);
    }
    return data;
}

// One call over all the data into a separate buffer; this is the reference that the split and
// in-place runs are checked against.
Bytes RunWhole(TKC_blowfish& cipher, BufferOperation operation, const Bytes& data) {
    Bytes output(data.size());
    (cipher.*operation)(data.data(), output.data(), static_cast<std::int32_t>(data.size()));
    return output;
}

// Cuts size into random pieces; with wholeBlocks every piece but the last is a multiple of 8.
std::vector<std::int32_t> RandomSplit(std::mt19937& random, std::size_t size, bool wholeBlocks) {
    std::vector<std::int32_t> pieces;
    std::size_t left = size;
    while (left > 0) {
        // The draw runs from 1 to left. With wholeBlocks it is rounded down to a multiple of 8,
        // never below 8, and then capped at left. For example, with left = 20, a draw of 13 or 3
        // gives 8. With left = 5, any draw gives 5, so only the last piece can be partial.
        std::size_t piece = 1 + random() % left;
        if (wholeBlocks && piece != left) piece = piece < 8 ? 8 : piece / 8 * 8;
        if (piece > left) piece = left;
        pieces.push_back(static_cast<std::int32_t>(piece));
        left -= piece;
    }
    return pieces;
}

TEST(BlowfishChaining, ReproducesTheStandardCbcVector) {
    const Bytes key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
    const Bytes initVector = FromHex("FEDCBA9876543210");
    // "7654321 Now is the time for " and its terminating zero, padded with zeros to 32 bytes.
    const Bytes plain = FromHex("37363534333231204E6F77206973207468652074696D6520666F722000000000");
    const char* cipherHex = "6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC";

    // This vector comes with its own initial vector, passed to InitKey with a 128-bit key length.
    TKC_blowfish cipher(nullptr);
    cipher.InitKey(key.data(), 128, initVector.data());
    EXPECT_EQ(ToHex(RunWhole(cipher, &TKC_blockcipher::EncryptCbc, plain)), cipherHex);
    // ResetChain puts the register back to the initial vector, so decryption starts where
    // encryption did.
    cipher.ResetChain();
    EXPECT_EQ(RunWhole(cipher, &TKC_blockcipher::DecryptCbc, FromHex(cipherHex)), plain);
}

struct StreamVector {
    BufferOperation encrypt;
    BufferOperation decrypt;
    const char* plain;
    const char* cipher;
};

// Streams under the key 0123456789ABCDEFF0E1D2C3B4A59687 and the initial vector derived from it,
// over prefixes of "7654321 Now is the time for " with its zero: sizes 5 and 13 end in a
// partial block. Computed once with OpenSSL's BF_set_key and BF_ecb_encrypt/BF_cbc_encrypt
// driving the same constructions (IV = E(FF..FF); tail XORed with E(register); CFB-8 feeding
// back each ciphertext byte).
const StreamVector DerivedIvStreams[] = {
    {&TKC_blockcipher::EncryptCbc, &TKC_blockcipher::DecryptCbc, "3736353433", "9D39E6A652"},
    {&TKC_blockcipher::EncryptCbc, &TKC_blockcipher::DecryptCbc, "3736353433323120",
     "07229992530B1C4F"},
    {&TKC_blockcipher::EncryptCbc, &TKC_blockcipher::DecryptCbc, "37363534333231204E6F772069",
     "07229992530B1C4F738505E4E6"},
    {&TKC_blockcipher::EncryptCbc, &TKC_blockcipher::DecryptCbc,
     "37363534333231204E6F77206973207468652074696D6520666F722000",
     "07229992530B1C4F3D702D90F8450DFC233292284AC1FC8612437E51FB"},
    {&TKC_blockcipher::EncryptCfb8, &TKC_blockcipher::DecryptCfb8,
     "37363534333231204E6F77206973207468652074696D6520666F722000",
     "9DA21CEB47BB96214E53D9887BCF72D8AB027D469E26B211A09A6019FF"},
};

TEST(BlowfishChaining, ReproducesStreamsUnderTheDerivedInitialVector) {
    for (const StreamVector& vector : DerivedIvStreams) {
        // A new cipher for each vector, so every stream starts from the IV that InitKey derives
        // when it is given no initial vector.
        TKC_blowfish cipher(nullptr);
        const Bytes key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
        cipher.InitKey(key.data(), 128, nullptr);
        EXPECT_EQ(ToHex(RunWhole(cipher, vector.encrypt, FromHex(vector.plain))), vector.cipher);
        cipher.ResetChain();
        EXPECT_EQ(ToHex(RunWhole(cipher, vector.decrypt, FromHex(vector.cipher))), vector.plain);
    }
}

TEST(BlowfishChaining, OneBlockIsTheBlockXorTheDerivedVectorEncrypted) {
    InspectableBlowfish cipher(nullptr);
    cipher.InitKey(FromHex("F0E1D2C3B4A59687"));
    const Bytes message = FromHex("0011223344556677");
    std::uint8_t initVector[8];
    const std::uint8_t allFF[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The derived vector is computed here by hand as the encryption of eight 0xFF bytes, then
    // XORed with the message and encrypted again: E(IV ^ M) for one CBC block.
    cipher.EncryptEcb(allFF, initVector);
    std::uint8_t expected[8];
    XorBytes(message.data(), initVector, expected, 8);
    cipher.EncryptEcb(expected, expected);
    EXPECT_EQ(ToHex(RunWhole(cipher, &TKC_blockcipher::EncryptCbc, message)), ToHex(expected, 8));
}

// The tail is XORed with E(ChainRegister) and leaves the register at the last whole block.
TEST(BlowfishChaining, TailLeavesTheRegisterAtTheLastWholeBlock) {
    for (const std::int32_t size : {5, 13}) {
        InspectableBlowfish cipher(nullptr);
        cipher.InitKey(FromHex("0123456789ABCDEF"));
        const Bytes plain = FromHex("000102030405060708090A0B0C");
        const Bytes first = RunWhole(cipher, &TKC_blockcipher::EncryptCbc,
                                     Bytes(plain.begin(), plain.begin() + size));
        // For size 5, whole is 0 and the whole stream is a tail. For size 13, whole is 8, with one
        // full block and a five-byte tail.
        const std::int32_t whole = size / 8 * 8;
        // With no whole block the register should still hold the initial vector; otherwise it
        // holds the first ciphertext block.
        const std::string expectedRegister =
            whole == 0 ? ToHex(cipher.InitVector, 8) : ToHex(first.data(), 8);
        EXPECT_EQ(ToHex(cipher.ChainRegister, 8), expectedRegister) << size;

        std::uint8_t keystream[8];
        // The tail's keystream is E(register), and byte i of the tail uses keystream byte i -
        // whole.
        cipher.EncryptEcb(cipher.ChainRegister, keystream);
        for (std::int32_t i = whole; i < size; ++i) {
            EXPECT_EQ(first[i], plain[i] ^ keystream[i - whole]) << size << " byte " << i;
        }
        // A second call continues from the same register, so a lone tail repeats itself.
        if (whole == 0) {
            EXPECT_EQ(RunWhole(cipher, &TKC_blockcipher::EncryptCbc,
                               Bytes(plain.begin(), plain.begin() + size)),
                      first);
        }
    }
}

TEST(BlowfishChaining, SplitStreamsEqualWholeStreamsAndRoundTrip) {
    std::mt19937 random(20240601);
    const Bytes key = FromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F");
    TKC_blowfish whole(nullptr);
    TKC_blowfish split(nullptr);
    whole.InitKey(key.data(), 128, nullptr);
    split.InitKey(key.data(), 128, nullptr);
    // CBC is cut only at block boundaries, because a tail leaves the register at the last whole
    // block and so cannot be followed by more of the same stream. CFB-8 works byte by byte and
    // takes any cut.
    struct Mode {
        BufferOperation encrypt, decrypt;
        bool wholeBlocks;
    };
    const Mode modes[] = {
        {&TKC_blockcipher::EncryptCbc, &TKC_blockcipher::DecryptCbc, true},
        {&TKC_blockcipher::EncryptCfb8, &TKC_blockcipher::DecryptCfb8, false},
    };
    for (const Mode& mode : modes) {
        // Sizes 0 to 80 cover the empty stream, partial tails and up to ten blocks, with four
        // random plaintexts and random cuts for each size.
        for (std::size_t size = 0; size <= 80; ++size) {
            for (int trial = 0; trial < 4; ++trial) {
                const Bytes plain = RandomBytes(random, size);
                // Each run is reset first, so the whole and split ciphers start every encryption
                // and decryption from the same register.
                whole.ResetChain();
                const Bytes cipherText = RunWhole(whole, mode.encrypt, plain);
                split.ResetChain();
                EXPECT_EQ(RunInPieces(split, mode.encrypt, plain,
                                      RandomSplit(random, size, mode.wholeBlocks)),
                          cipherText)
                    << size;
                whole.ResetChain();
                EXPECT_EQ(RunWhole(whole, mode.decrypt, cipherText), plain) << size;
                split.ResetChain();
                EXPECT_EQ(RunInPieces(split, mode.decrypt, cipherText,
                                      RandomSplit(random, size, mode.wholeBlocks)),
                          plain)
                    << size;
            }
        }
    }
}

TEST(BlowfishChaining, InPlaceEqualsSeparateBuffers) {
    std::mt19937 random(7);
    const Bytes key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
    TKC_blowfish separate(nullptr);
    TKC_blowfish inPlace(nullptr);
    separate.InitKey(key.data(), 128, nullptr);
    inPlace.InitKey(key.data(), 128, nullptr);

    for (std::size_t size = 0; size <= 40; ++size) {
        const Bytes input = RandomBytes(random, size);
        for (BufferOperation operation : BufferOperations) {
            separate.ResetChain();
            inPlace.ResetChain();
            // A single piece covering everything, run in place, must match the same call with
            // separate buffers, for all four operations at each size from 0 to 40.
            EXPECT_EQ(RunInPieces(inPlace, operation, input, {static_cast<std::int32_t>(size)}),
                      RunWhole(separate, operation, input))
                << size;
        }
    }
    for (int trial = 0; trial < 8; ++trial) {
        const Bytes input = RandomBytes(random, 8);
        std::uint8_t output[8];
        Bytes block = input;
        // ECB is checked in place as well, in both directions, on random 8-byte blocks.
        separate.EncryptEcb(input.data(), output);
        inPlace.EncryptEcb(block.data(), block.data());
        EXPECT_EQ(ToHex(block), ToHex(output, 8));
        block = input;
        separate.DecryptEcb(input.data(), output);
        inPlace.DecryptEcb(block.data(), block.data());
        EXPECT_EQ(ToHex(block), ToHex(output, 8));
    }
}

TEST(BlowfishChaining, SizeZeroOrLessChangesNothing) {
    InspectableBlowfish cipher(nullptr);
    cipher.InitKey(FromHex("0123456789ABCDEF"));
    std::uint8_t data[16] = {};
    cipher.EncryptCbc(data, data, 16);  // move the register away from the initial vector
    const std::string registerBefore = ToHex(cipher.ChainRegister, 8);
    std::uint8_t input[16];
    std::uint8_t output[16];
    std::memset(input, 0x11, sizeof input);
    std::memset(output, 0xA5, sizeof output);
    for (BufferOperation operation : BufferOperations) {
        // Zero and negative sizes must write nothing, which the A5 fill shows, and must leave the
        // register where the earlier 16-byte call put it.
        for (std::int32_t size : {0, -1, -8}) {
            (cipher.*operation)(input, output, size);
            EXPECT_EQ(ToHex(output, 16), "A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5") << size;
            EXPECT_EQ(ToHex(cipher.ChainRegister, 8), registerBefore);
        }
    }
}

TEST(BlowfishChaining, EcbCallsLeaveTheRegisterAlone) {
    const Bytes key = FromHex("0123456789ABCDEF");
    const Bytes plain = FromHex("00112233445566778899AABBCCDDEEFF0011223344556677");
    TKC_blowfish plainRun(nullptr);
    TKC_blowfish interrupted(nullptr);
    plainRun.InitKey(key.data(), 64, nullptr);
    interrupted.InitKey(key.data(), 64, nullptr);
    const Bytes expected = RunWhole(plainRun, &TKC_blockcipher::EncryptCbc, plain);

    Bytes data = plain;
    std::uint8_t block[8] = {};
    // An ECB encrypt and decrypt between two CBC calls must not move the register, so the 8-byte
    // and 16-byte calls together give the same 24 bytes as one run.
    interrupted.EncryptCbc(data.data(), data.data(), 8);
    interrupted.EncryptEcb(block, block);
    interrupted.DecryptEcb(block, block);
    interrupted.EncryptCbc(data.data() + 8, data.data() + 8, 16);
    EXPECT_EQ(data, expected);
}

TEST(BlowfishChaining, ResetChainRestartsTheStream) {
    TKC_blowfish cipher(nullptr);
    const Bytes key = FromHex("A1B2C3");
    // The key is 3 bytes, given as a 24-bit length.
    cipher.InitKey(key.data(), 24, nullptr);
    const Bytes plain = FromHex("0102030405060708090A0B0C0D0E0F101112");
    const Bytes first = RunWhole(cipher, &TKC_blockcipher::EncryptCbc, plain);
    // Without a reset, the second run continues from the register left by the first, so the same
    // plaintext gives a different ciphertext.
    EXPECT_NE(RunWhole(cipher, &TKC_blockcipher::EncryptCbc, plain), first);
    cipher.ResetChain();
    EXPECT_EQ(RunWhole(cipher, &TKC_blockcipher::EncryptCbc, plain), first);
}

TEST(BlowfishChaining, CfbRegisterHoldsTheLastEightCiphertextBytes) {
    InspectableBlowfish cipher(nullptr);
    cipher.InitKey(FromHex("0123456789ABCDEF"));
    const Bytes plain = FromHex("000102030405060708090A0B0C0D0E0F10111213");
    const Bytes cipherText = RunWhole(cipher, &TKC_blockcipher::EncryptCfb8, plain);
    // With 20 bytes, bytes 12 to 19 are the last eight of ciphertext fed back into the register.
    // Decryption must leave the register with the same eight bytes.
    EXPECT_EQ(ToHex(cipher.ChainRegister, 8), ToHex(cipherText.data() + 12, 8));
    cipher.ResetChain();
    RunWhole(cipher, &TKC_blockcipher::DecryptCfb8, cipherText);
    EXPECT_EQ(ToHex(cipher.ChainRegister, 8), ToHex(cipherText.data() + 12, 8));
}

}  // namespace
