// Files that kelvorn writes, read back with OpenSSL's independent Blowfish applying the file
// format's rules (key bytes as the key, derived initial vector, one CBC stream, partial tail),
// and the other way round.
#include <gtest/gtest.h>

#include "oracle/OracleStream.h"
#include "support/RunProgram.h"

namespace {

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string ToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(FileFormatOracle, KelvornFilesDecryptWithOpenSslAroundPieceBoundaries) {
    const std::string keys[] = {"k", "a key with blanks", std::string(56, '\xA5'), "\x82\xA0\x82\xA2"};
    unsigned seed = 1;
    // From 16 pieces on the file is read ahead and written behind through slots, and
    // decrypted on several threads: 131077 and 1048579 end in a partial block.
    for (const std::size_t size :
         {0u, 5u, 8u, 8191u, 8192u, 8193u, 8199u, 16384u, 16389u, 100003u, 131072u, 131077u, 1048579u}) {
        for (const std::string& key : keys) {
            TempFolder folder;
            const std::string plain = PatternBytes(size, ++seed);
            WriteFileBytes(folder / "plain", plain);

            ASSERT_EQ(RunKelvorn({"e", "plain", "enc", key}, folder.Path()).Status, 0);
            const Bytes cipherText = ToBytes(ReadFileBytes(folder / "enc"));
            EXPECT_EQ(OracleStream(ToBytes(key)).Run(cipherText, BF_DECRYPT), ToBytes(plain))
                << size << " bytes, key of " << key.size();

            // And a file made by the oracle decrypts with kelvorn.
            WriteFileBytes(folder / "foreign", ToText(OracleStream(ToBytes(key)).Run(ToBytes(plain), BF_ENCRYPT)));
            ASSERT_EQ(RunKelvorn({"d", "foreign", "dec", key}, folder.Path()).Status, 0);
            EXPECT_EQ(ReadFileBytes(folder / "dec"), plain) << size << " bytes, key of " << key.size();
        }
    }
}

}  // namespace
