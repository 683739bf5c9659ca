// Blowfish's block transform, key schedule, key-size rule, identity and wiping.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "cipher/CipherTestSupport.h"

namespace {

// Key, plaintext and ciphertext are hex digits that FromHex turns into bytes, two digits per byte.
// The key length varies (from "F0", one byte, up to 24 bytes), while plaintext and ciphertext are
// always 16 digits: one 8-byte block.
struct BlockVector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Standard Blowfish vectors, order: key, plaintext, ciphertext. First some of the published
// ECB set, led by the all-zero key; then the published variable-key-length set, where the
// keys are the first 1 to 24 bytes of F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677.
const BlockVector StandardVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
    {"F0E1", "FEDCBA9876543210", "E91D21C1D961A6D6"},
    {"F0E1D2", "FEDCBA9876543210", "E9C2B70A1BC65CF3"},
    {"F0E1D2C3", "FEDCBA9876543210", "BE1E639408640F05"},
    {"F0E1D2C3B4", "FEDCBA9876543210", "B39E44481BDB1E6E"},
    {"F0E1D2C3B4A5", "FEDCBA9876543210", "9457AA83B1928C0D"},
    {"F0E1D2C3B4A596", "FEDCBA9876543210", "8BB77032F960629D"},
    {"F0E1D2C3B4A59687", "FEDCBA9876543210", "E87A244E2CC85E82"},
    {"F0E1D2C3B4A5968778", "FEDCBA9876543210", "15750E7A4F4EC577"},
    {"F0E1D2C3B4A596877869", "FEDCBA9876543210", "122BA70B3AB64AE0"},
    {"F0E1D2C3B4A5968778695A", "FEDCBA9876543210", "3A833C9AFFC537F6"},
    {"F0E1D2C3B4A5968778695A4B", "FEDCBA9876543210", "9409DA87A90F6BF2"},
    {"F0E1D2C3B4A5968778695A4B3C", "FEDCBA9876543210", "884F80625060B8B4"},
    {"F0E1D2C3B4A5968778695A4B3C2D", "FEDCBA9876543210", "1F85031C19E11968"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E", "FEDCBA9876543210", "79D9373A714CA34F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F00", "FEDCBA9876543210", "03429E838CE2D14B"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011", "FEDCBA9876543210", "A4299E27469FF67B"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F001122", "FEDCBA9876543210", "AFD5AED1C1BC96A8"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F00112233", "FEDCBA9876543210", "10851C0E3858DA9F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344", "FEDCBA9876543210", "E6F51ED79B9DB21F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F001122334455", "FEDCBA9876543210", "64A6E14AFD36B46F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F00112233445566", "FEDCBA9876543210", "80C7D7D45A5479AD"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
};

// One test instance per entry of StandardVectors; GetParam hands each instance its vector.
class BlowfishBlock : public testing::TestWithParam<BlockVector> {};

// Each vector checks both directions: the encryption must match the published ciphertext, and
// decrypting that result must give back the plaintext.
TEST_P(BlowfishBlock, EncryptsToPublishedValueAndBack) {
    const BlockVector& vector = GetParam();
    // The cipher has no owner, so it lives and dies on this test's stack.
    InspectableBlowfish cipher(nullptr);
    // The single-argument InitKey passes the key's byte count times 8 as the bit size and no
    // initial vector. For example, "F0" is 1 byte, so 8 bits, the smallest size the cipher
    // accepts.
    cipher.InitKey(FromHex(vector.key));
    const Bytes plain = FromHex(vector.plain);
    // Eight bytes, the 64-bit block that BlockSize reports.
    std::uint8_t block[8];
    cipher.EncryptEcb(plain.data(), block);
    EXPECT_EQ(ToHex(block, 8), vector.cipher);
    // The same buffer is both input and output, so DecryptEcb must read the whole block before it
    // writes any of it.
    cipher.DecryptEcb(block, block);
    EXPECT_EQ(ToHex(block, 8), vector.plain);
}

// The "Standard" prefix names the instances; with no name generator they are numbered in table
// order.
INSTANTIATE_TEST_SUITE_P(Standard, BlowfishBlock, testing::ValuesIn(StandardVectors));

// A key in hex paired with the 8-byte initial vector that keying without a vector must produce.
struct DerivedIv {
    const char* key;
    const char* initVector;
};

// The initial vector taken when none is given: eight 0xFF bytes encrypted once under the key.
// Computed with OpenSSL's BF_set_key and BF_ecb_encrypt; the last key is 00 01 02 ... 37.
const DerivedIv DerivedIvs[] = {
    {"01", "EC5AEC7EF2F89C94"},
    {"0123456789ABCDEFF0E1D2C3B4A59687", "01D5B4C173602F15"},
    {"000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F2021222324252627"
     "28292A2B2C2D2E2F3031323334353637",
     "83F81086A2C31431"},
};

// After keying without a vector, both InitVector and ChainRegister must hold the derived value, so
// chaining starts from it. The key is streamed into any failure message to tell the three cases
// apart.
TEST(BlowfishKey, DerivesTheInitialVectorFromTheKey) {
    for (const DerivedIv& derived : DerivedIvs) {
        InspectableBlowfish cipher(nullptr);
        cipher.InitKey(FromHex(derived.key));
        EXPECT_EQ(ToHex(cipher.InitVector, 8), derived.initVector) << derived.key;
        EXPECT_EQ(ToHex(cipher.ChainRegister, 8), derived.initVector) << derived.key;
    }
}

// With an explicit vector, 64 bits means all 8 key bytes are used. The vector is copied into
// InitVector and ChainRegister unchanged, with no encryption applied to it.
TEST(BlowfishKey, TakesAGivenInitialVectorAsItIs) {
    InspectableBlowfish cipher(nullptr);
    const Bytes key = FromHex("0123456789ABCDEF");
    const Bytes initVector = FromHex("FEDCBA9876543210");
    cipher.InitKey(key.data(), 64, initVector.data());
    EXPECT_EQ(ToHex(cipher.InitVector, 8), "FEDCBA9876543210");
    EXPECT_EQ(ToHex(cipher.ChainRegister, 8), "FEDCBA9876543210");
}

// Key bytes cycle over the 72 bytes mixed into the P-array without regard to word boundaries,
// so a key and the same key repeated (within 56 bytes) make identical tables.
TEST(BlowfishKey, RepeatedKeyMakesTheSameTables) {
    // The keys are 1, 3 and 20 bytes long.
    for (const char* hex : {"A7", "F0E1D2", "0123456789ABCDEFF0E1D2C3B4A5968778695A4B"}) {
        const Bytes key = FromHex(hex);
        Bytes repeated;
        // Whole copies are appended while the next one still fits in 56 bytes. That gives 56
        // copies of the 1-byte key (56 bytes), 18 of the 3-byte key (54 bytes) and 2 of the
        // 20-byte key (40 bytes). Each result is a whole multiple of the key, so cycling it gives
        // the same byte stream as cycling the key itself.
        while (repeated.size() + key.size() <= 56)
            repeated.insert(repeated.end(), key.begin(), key.end());
        InspectableBlowfish once(nullptr);
        InspectableBlowfish many(nullptr);
        once.InitKey(key);
        many.InitKey(repeated);
        // Compares the whole schedule byte by byte. Equal tables must also derive the same initial
        // vector, which the next line checks.
        EXPECT_EQ(0, std::memcmp(&once.Schedule, &many.Schedule, sizeof once.Schedule)) << hex;
        EXPECT_EQ(ToHex(once.InitVector, 8), ToHex(many.InitVector, 8)) << hex;
    }
}

// A cipher that has been keyed and used must, after a new InitKey, match a cipher keyed only once
// with the new key. So rekeying must rebuild the tables rather than build on the old ones, and
// must reset the chain.
TEST(BlowfishKey, RekeyingStartsAfresh) {
    InspectableBlowfish rekeyed(nullptr);
    InspectableBlowfish fresh(nullptr);
    rekeyed.InitKey(FromHex("00112233"));
    std::uint8_t data[16] = {};
    // The in-place CBC pass moves ChainRegister away from the first key's vector.
    rekeyed.EncryptCbc(data, data, sizeof data);
    rekeyed.InitKey(FromHex("F0E1D2C3B4"));
    fresh.InitKey(FromHex("F0E1D2C3B4"));
    EXPECT_EQ(0, std::memcmp(&rekeyed.Schedule, &fresh.Schedule, sizeof fresh.Schedule));
    // Comparing against fresh's InitVector shows that rekeying reloaded the chaining register from
    // the new vector.
    EXPECT_EQ(ToHex(rekeyed.ChainRegister, 8), ToHex(fresh.InitVector, 8));
}

// The bit count passed to InitKey and whether InitKey must accept it.
struct KeySizeCase {
    std::int32_t bits;
    bool accepted;
};

// The two bounds, 8 bits (1 byte) and 448 bits (56 bytes), are accepted. Zero, negative, 12 (not a
// whole byte) and 456 (57 bytes) are refused.
const KeySizeCase KeySizes[] = {
    {8, true}, {448, true}, {0, false}, {-8, false}, {12, false}, {456, false},
};

TEST(BlowfishKey, AcceptsOnlyWholeBytesFrom8To448Bits) {
    // The buffer holds 64 bytes, so even the 57 bytes named by 456 bits lie inside it.
    std::uint8_t key[64];
    std::memset(key, 0x5A, sizeof key);
    for (const KeySizeCase& keySize : KeySizes) {
        InspectableBlowfish cipher(nullptr);
        cipher.InitKey(FromHex("0123456789ABCDEF"));  // a key held before must not survive
        // FailureText runs the call; the test reads "(no failure)" as the call succeeding.
        const std::string failure =
            FailureText([&] { cipher.InitKey(key, keySize.bits, nullptr); });
        if (keySize.accepted) {
            EXPECT_EQ(failure, "(no failure)") << keySize.bits;
            EXPECT_TRUE(cipher.Initialized) << keySize.bits;
        } else {
            // The refused bit count is part of the message, for example "... - 12".
            EXPECT_EQ(failure, "Blowfish: Invalid key size - " + std::to_string(keySize.bits));
            // The cipher was keyed just before, yet a refused size must leave it unkeyed with
            // every key area wiped.
            EXPECT_FALSE(cipher.Initialized) << keySize.bits;
            EXPECT_TRUE(cipher.KeyMaterialWiped()) << keySize.bits;
            std::uint8_t data[8] = {};
            // After a refusal, any further use fails as it would on a cipher that was never keyed.
            EXPECT_EQ(FailureText([&] { cipher.EncryptCbc(data, data, 8); }),
                      "Blowfish: Not initialized");
        }
    }
}

// The three getters return fixed values. The setters store only into the sinks and never change
// what the getters report.
TEST(BlowfishComponent, CarriesItsIdentityWhateverIsAssigned) {
    InspectableBlowfish cipher(nullptr);
    EXPECT_EQ(cipher.Algorithm(), "Blowfish");
    EXPECT_EQ(cipher.BlockSize(), 64);
    EXPECT_EQ(cipher.MaxKeySize(), 448);
    EXPECT_EQ(cipher.AlgorithmId, 5);

    // Each setter's value can be read back from its sink (AlgorithmSink, SizeSink), but the
    // getters below still report the Blowfish values.
    cipher.SetAlgorithm("Twofish");
    EXPECT_EQ(cipher.AlgorithmSink, "Twofish");
    cipher.SetBlockSize(128);
    EXPECT_EQ(cipher.SizeSink, 128);
    cipher.SetMaxKeySize(8);
    EXPECT_EQ(cipher.SizeSink, 8);

    EXPECT_EQ(cipher.Algorithm(), "Blowfish");
    EXPECT_EQ(cipher.BlockSize(), 64);
    EXPECT_EQ(cipher.MaxKeySize(), 448);
    // The key-size limit is the one read, not the one written.
    std::uint8_t key[56] = {};
    // After SetMaxKeySize(8), a 56-byte key at 448 bits is still accepted.
    EXPECT_EQ(FailureText([&] { cipher.InitKey(key, 448, nullptr); }), "(no failure)");
}

// A new cipher starts with every key area filled with 0xFF and refuses all work until it is keyed.
TEST(BlowfishComponent, StartsWipedAndRefusesWorkUntilKeyed) {
    InspectableBlowfish cipher(nullptr);
    EXPECT_FALSE(cipher.Initialized);
    EXPECT_TRUE(cipher.KeyMaterialWiped());

    std::uint8_t input[16] = {1, 2, 3};
    std::uint8_t output[16] = {};
    using Operation = void (TKC_blockcipher::*)(const void*, void*, std::int32_t);
    for (Operation operation : {&TKC_blockcipher::EncryptCbc, &TKC_blockcipher::DecryptCbc,
                                &TKC_blockcipher::EncryptCfb8, &TKC_blockcipher::DecryptCfb8}) {
        EXPECT_EQ(FailureText([&] { (cipher.*operation)(input, output, 16); }),
                  "Blowfish: Not initialized");
        // A zero length is refused too, so the keyed check comes before any handling of the
        // length.
        EXPECT_EQ(FailureText([&] { (cipher.*operation)(input, output, 0); }),
                  "Blowfish: Not initialized");
    }
    EXPECT_EQ(FailureText([&] { cipher.EncryptEcb(input, output); }), "Blowfish: Not initialized");
    EXPECT_EQ(FailureText([&] { cipher.DecryptEcb(input, output); }), "Blowfish: Not initialized");
    // Output is still all zeros: no refused call wrote anything.
    EXPECT_EQ(ToHex(output, 16), std::string(32, '0'));
    EXPECT_TRUE(cipher.KeyMaterialWiped());

    cipher.ResetChain();  // does not test Initialized
    // After ResetChain on an unkeyed cipher, the areas still read as all 0xFF.
    EXPECT_TRUE(cipher.KeyMaterialWiped());
}

// One CBC pass after keying makes the key material non-wiped. WipeKey must then fill it with 0xFF
// and clear Initialized, while the cipher's identity stays the same.
TEST(BlowfishComponent, WipeKeyOverwritesKeyMaterialAndRefusesWork) {
    InspectableBlowfish cipher(nullptr);
    cipher.InitKey(FromHex("0123456789ABCDEF"));
    std::uint8_t data[8] = {};
    cipher.EncryptCbc(data, data, 8);
    ASSERT_FALSE(cipher.KeyMaterialWiped());

    cipher.WipeKey();
    EXPECT_FALSE(cipher.Initialized);
    EXPECT_TRUE(cipher.KeyMaterialWiped());
    EXPECT_EQ(FailureText([&] { cipher.DecryptCbc(data, data, 8); }), "Blowfish: Not initialized");
    EXPECT_EQ(cipher.Algorithm(), "Blowfish");
    EXPECT_EQ(cipher.MaxKeySize(), 448);
}

// The bytes where a keyed cipher kept its key material, read after its destructor has run.
TEST(BlowfishComponent, DestructionWipesAKeyedCipher) {
    // Raw, suitably aligned stack bytes. Placement new puts the cipher there, so the bytes remain
    // readable after its destructor has run.
    alignas(InspectableBlowfish) unsigned char storage[sizeof(InspectableBlowfish)];
    auto* cipher = new (storage) InspectableBlowfish(nullptr);
    cipher->InitKey(FromHex("F0E1D2C3B4A59687"));
    struct Area {
        std::size_t offset, size;
    };
    // Records a field's offset from the start of storage, so the same bytes can be found once the
    // object is gone.
    auto areaOf = [&](const void* field, std::size_t size) {
        return Area{static_cast<std::size_t>(static_cast<const unsigned char*>(field) - storage),
                    size};
    };
    const Area areas[] = {
        areaOf(&cipher->Schedule, sizeof cipher->Schedule),
        areaOf(cipher->InitVector, sizeof cipher->InitVector),
        areaOf(cipher->ChainRegister, sizeof cipher->ChainRegister),
    };
    ASSERT_FALSE(cipher->KeyMaterialWiped());

    // Runs only the destructor; the storage itself stays in place.
    cipher->~InspectableBlowfish();

    for (const Area& area : areas) {
        // Every byte must read 0xFF, that is two 'F' hex digits per byte of each area.
        EXPECT_EQ(ToHex(storage + area.offset, area.size), std::string(2 * area.size, 'F'))
            << "at offset " << area.offset;
    }
}

// A cipher created with an owner must be destroyed along with that owner, without any explicit
// delete.
TEST(BlowfishComponent, OwnerDestroysTheCiphersItOwns) {
    // Sets the caller's flag from its destructor, so the test can see that destruction happened.
    struct TrackedBlowfish : TKC_blowfish {
        TrackedBlowfish(TComponent* owner, bool& destroyed)
            : TKC_blowfish(owner), Destroyed(destroyed) {}
        ~TrackedBlowfish() override { Destroyed = true; }
        bool& Destroyed;
    };
    bool destroyed = false;
    {
        TComponent owner(nullptr);
        // Never deleted here. The only way destroyed becomes true is the owner's destruction at
        // the end of the block.
        auto* cipher = new TrackedBlowfish(&owner, destroyed);
        EXPECT_EQ(cipher->Owner(), &owner);
        // Construction with an owner registers the cipher as one of the owner's components.
        EXPECT_EQ(owner.ComponentCount(), 1);
        std::uint8_t key[8] = {};
        cipher->InitKey(key, 64, nullptr);
    }
    EXPECT_TRUE(destroyed);
}

}  // namespace
