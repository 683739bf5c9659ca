// Helpers for the cipher tests: hex byte strings, random bytes and a Blowfish whose key
// fields a test can read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/Blowfish.h"
#include "support/FailureText.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes FromHex(std::string_view hex) {
    auto nibble = [](char c) {
        return static_cast<std::uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    };
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    }
    return bytes;
}

inline std::string ToHex(const void* data, std::size_t size) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        hex += Digits[bytes[i] >> 4];
        hex += Digits[bytes[i] & 0x0F];
    }
    return hex;
}

inline std::string ToHex(const Bytes& bytes) { return ToHex(bytes.data(), bytes.size()); }

// size bytes from random.
inline Bytes RandomBytes(std::mt19937& random, std::size_t size) {
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

struct InspectableBlowfish : TKC_blowfish {
    using TKC_blowfish::TKC_blowfish;
    using TKC_blowfish::AlgorithmId;
    using TKC_blowfish::AlgorithmSink;
    using TKC_blowfish::ChainRegister;
    using TKC_blowfish::Initialized;
    using TKC_blowfish::InitVector;
    using TKC_blowfish::Schedule;
    using TKC_blowfish::SizeSink;

    using TKC_blowfish::InitKey;
    // Keys with all of key's bytes and no initial vector, as the file pass does.
    void InitKey(const Bytes& key) {
        InitKey(key.data(), static_cast<std::int32_t>(key.size() * 8), nullptr);
    }

    // True when every byte of the schedule, the initial vector and the chaining register is 0xFF.
    bool KeyMaterialWiped() const {
        auto allFF = [](const void* area, std::size_t size) {
            const auto* bytes = static_cast<const std::uint8_t*>(area);
            for (std::size_t i = 0; i < size; ++i) {
                if (bytes[i] != 0xFF) return false;
            }
            return true;
        };
        return allFF(&Schedule, sizeof Schedule) && allFF(InitVector, sizeof InitVector) &&
               allFF(ChainRegister, sizeof ChainRegister);
    }
};
