// Blowfish-CBC with the derived initial vector and the partial tail, compared with OpenSSL's
// independent Blowfish driving the same construction.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "cipher/CipherTestSupport.h"
#include "oracle/OracleStream.h"

namespace {

// Random keys of 1 to 56 bytes and random streams of 0 to 200 bytes, each run as one call or
// as two calls cut at a block boundary, in both directions.
TEST(BlowfishOracle, CbcMatchesOpenSslForRandomKeysAndLengths) {
    std::mt19937 random(0x6B656C76);
    for (int trial = 0; trial < 2000; ++trial) {
        const Bytes key = RandomBytes(random, 1 + random() % 56);
        const std::size_t size = random() % 201;
        const std::size_t cut = (random() % (size / 8 + 1)) * 8;

        TKC_blowfish cipher(nullptr);
        cipher.InitKey(key.data(), static_cast<std::int32_t>(key.size() * 8), nullptr);
        for (int direction : {BF_ENCRYPT, BF_DECRYPT}) {
            const Bytes input = RandomBytes(random, size);
            const Bytes head(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(cut));
            const Bytes rest(input.begin() + static_cast<std::ptrdiff_t>(cut), input.end());
            OracleStream oracle(key);
            Bytes expected = oracle.Run(head, direction);
            const Bytes expectedRest = oracle.Run(rest, direction);
            expected.insert(expected.end(), expectedRest.begin(), expectedRest.end());

            Bytes output = input;
            cipher.ResetChain();
            if (direction == BF_ENCRYPT) {
                cipher.EncryptCbc(output.data(), output.data(), static_cast<std::int32_t>(cut));
                cipher.EncryptCbc(output.data() + cut, output.data() + cut,
                                  static_cast<std::int32_t>(size - cut));
            } else {
                cipher.DecryptCbc(output.data(), output.data(), static_cast<std::int32_t>(cut));
                cipher.DecryptCbc(output.data() + cut, output.data() + cut,
                                  static_cast<std::int32_t>(size - cut));
            }
            ASSERT_EQ(ToHex(output), ToHex(expected))
                << "key " << ToHex(key) << ", size " << size << ", cut " << cut
                << (direction == BF_ENCRYPT ? ", encrypting" : ", decrypting");
        }
    }
}

}  // namespace
