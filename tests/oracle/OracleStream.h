// The program's file format rebuilt from OpenSSL's independent Blowfish, for comparisons.
#pragma once

#include <openssl/blowfish.h>

#include <cstring>

#include "cipher/CipherTestSupport.h"

// The program's stream built from OpenSSL's primitives: the initial vector is eight 0xFF
// bytes encrypted under the key; whole blocks are standard CBC; a final partial block is
// XORed with the encryption of the register, which stays at the last whole ciphertext block.
class OracleStream {
public:
    explicit OracleStream(const Bytes& key) {
        BF_set_key(&Key, static_cast<int>(key.size()), key.data());
        unsigned char allFF[8];
        std::memset(allFF, 0xFF, sizeof allFF);
        BF_ecb_encrypt(allFF, Register, &Key, BF_ENCRYPT);
    }

    Bytes Run(const Bytes& input, int direction) {
        Bytes output(input.size());
        const std::size_t whole = input.size() / 8 * 8;
        // BF_cbc_encrypt leaves the last whole ciphertext block in Register, in both directions.
        if (whole != 0) {
            BF_cbc_encrypt(input.data(), output.data(), static_cast<long>(whole), &Key, Register,
                           direction);
        }
        if (whole != input.size()) {
            unsigned char keystream[8];
            BF_ecb_encrypt(Register, keystream, &Key, BF_ENCRYPT);
            for (std::size_t i = whole; i < input.size(); ++i) {
                output[i] = static_cast<std::uint8_t>(input[i] ^ keystream[i - whole]);
            }
        }
        return output;
    }

private:
    BF_KEY Key;
    unsigned char Register[8];
};
