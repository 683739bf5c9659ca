// Fuzzes Blowfish's chaining modes against a plain model of them: for a random key, initial
// vector, data and split of the data into calls, CBC and CFB-8 in both directions must give
// what the model gives, one call after another, in place as with separate buffers, and
// decryption must give the data back. Splits whose calls are whole blocks but the last, and
// every split for CFB-8, must also give what a single call over all the data gives.
//
// The model works one block at a time through EncryptEcb and DecryptEcb of a second cipher
// keyed alike, with its own register, exactly as the modes are defined: CBC chains whole
// blocks and XORs a tail with E(register) without advancing it; CFB-8 feeds back every
// ciphertext byte.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

#include "cipher/Blowfish.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

struct InspectableBlowfish : TKC_blowfish {
    using TKC_blowfish::TKC_blowfish;
    using TKC_blowfish::ChainRegister;
};

enum class Mode { Cbc, Cfb8 };

// The modes, one block or byte at a time, over a cipher used only through its ECB operations.
class ModeModel {
public:
    ModeModel(TKC_blowfish& cipher, const std::uint8_t (&initVector)[8]) : Cipher(cipher) {
        std::memcpy(InitVector, initVector, 8);
        Restart();
    }

    void Restart() { std::memcpy(Register, InitVector, 8); }

    Bytes Run(Mode mode, bool encrypt, const Bytes& input) {
        Bytes output(input.size());
        std::uint8_t stream[8];
        if (mode == Mode::Cfb8) {
            for (std::size_t i = 0; i < input.size(); ++i) {
                Cipher.EncryptEcb(Register, stream);
                output[i] = input[i] ^ stream[0];
                std::memmove(Register, Register + 1, 7);
                Register[7] = encrypt ? output[i] : input[i];
            }
            return output;
        }
        const std::size_t whole = input.size() / 8 * 8;
        for (std::size_t at = 0; at < whole; at += 8) {
            std::uint8_t block[8];
            if (encrypt) {
                for (int k = 0; k < 8; ++k) block[k] = input[at + k] ^ Register[k];
                Cipher.EncryptEcb(block, &output[at]);
                std::memcpy(Register, &output[at], 8);
            } else {
                Cipher.DecryptEcb(&input[at], block);
                for (int k = 0; k < 8; ++k) output[at + k] = block[k] ^ Register[k];
                std::memcpy(Register, &input[at], 8);
            }
        }
        Cipher.EncryptEcb(Register, stream);
        for (std::size_t at = whole; at < input.size(); ++at) output[at] = input[at] ^ stream[at - whole];
        return output;
    }

    std::uint8_t Register[8];

private:
    TKC_blowfish& Cipher;
    std::uint8_t InitVector[8];
};

void RunMode(TKC_blowfish& cipher, Mode mode, bool encrypt, const std::uint8_t* input, std::uint8_t* output,
             std::int32_t size) {
    if (mode == Mode::Cbc) {
        encrypt ? cipher.EncryptCbc(input, output, size) : cipher.DecryptCbc(input, output, size);
    } else {
        encrypt ? cipher.EncryptCfb8(input, output, size) : cipher.DecryptCfb8(input, output, size);
    }
}

// Runs the calls of a split on the cipher, checking each against the model and the register
// after it; gives the whole output.
Bytes RunSplit(InspectableBlowfish& cipher, ModeModel& model, Mode mode, bool encrypt, const Bytes& data,
               const std::vector<std::size_t>& split, bool inPlace) {
    Bytes output(data.size());
    std::size_t at = 0;
    for (const std::size_t size : split) {
        const Bytes piece(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + size));
        Bytes result = inPlace ? piece : Bytes(size + 1, 0xA5);  // one byte beyond, which must stay
        RunMode(cipher, mode, encrypt, inPlace ? result.data() : piece.data(), result.data(),
                static_cast<std::int32_t>(size));
        if (!inPlace) {
            Require(result[size] == 0xA5, "a byte written beyond the output");
            result.pop_back();
        }
        Require(result == model.Run(mode, encrypt, piece), "a call that differs from the model");
        Require(std::memcmp(cipher.ChainRegister, model.Register, 8) == 0, "a register that differs from the model");
        std::copy(result.begin(), result.end(), output.begin() + static_cast<std::ptrdiff_t>(at));
        at += size;
    }
    return output;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const Bytes key = provider.ConsumeBytes<std::uint8_t>(provider.ConsumeIntegralInRange<std::size_t>(1, 56));
    if (key.empty()) return 0;
    const bool givenVector = provider.ConsumeBool();
    std::uint8_t initVector[8] = {};
    for (std::uint8_t& byte : initVector) byte = provider.ConsumeIntegral<std::uint8_t>();
    const Mode mode = provider.ConsumeBool() ? Mode::Cfb8 : Mode::Cbc;
    // A split: calls of whole blocks, one of them possibly cut short, then the rest.
    const Bytes plain = provider.ConsumeBytes<std::uint8_t>(provider.ConsumeIntegralInRange<std::size_t>(0, 300));
    std::vector<std::size_t> split;
    bool aligned = true;
    for (std::size_t left = plain.size(); left > 0;) {
        std::size_t call = std::min(left, 8 * provider.ConsumeIntegralInRange<std::size_t>(0, 6));
        if (provider.ConsumeIntegralInRange<int>(0, 7) == 0) call = std::min(left, provider.ConsumeIntegralInRange<std::size_t>(0, 20));
        if (provider.remaining_bytes() == 0) call = left;
        if (call % 8 != 0 && call != left) aligned = false;
        split.push_back(call);
        left -= call;
    }

    const auto keyed = [&](InspectableBlowfish& cipher) {
        cipher.InitKey(key.data(), static_cast<std::int32_t>(key.size() * 8), givenVector ? initVector : nullptr);
    };
    InspectableBlowfish cipher(nullptr), reference(nullptr);
    keyed(cipher);
    keyed(reference);
    std::uint8_t startVector[8];
    if (givenVector) {
        std::memcpy(startVector, initVector, 8);
    } else {
        const std::uint8_t allOnes[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        reference.EncryptEcb(allOnes, startVector);
    }

    ModeModel model(reference, startVector);
    const Bytes encrypted = RunSplit(cipher, model, mode, true, plain, split, false);
    cipher.ResetChain();
    model.Restart();
    Require(RunSplit(cipher, model, mode, true, plain, split, true) == encrypted, "in place differs from separate buffers");

    // A size of 0 or less changes neither the output nor the register.
    std::uint8_t untouched[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::uint8_t registerBefore[8];
    std::memcpy(registerBefore, cipher.ChainRegister, 8);
    RunMode(cipher, mode, true, untouched, untouched, -provider.ConsumeIntegralInRange<std::int32_t>(0, 1 << 30));
    Require(untouched[0] == 1 && untouched[7] == 8, "a call of no size wrote");
    Require(std::memcmp(registerBefore, cipher.ChainRegister, 8) == 0, "a call of no size moved the register");

    cipher.ResetChain();
    model.Restart();
    Require(RunSplit(cipher, model, mode, false, encrypted, split, provider.ConsumeBool()) == plain,
            "decryption did not give the data back");

    if (aligned || mode == Mode::Cfb8) {
        Bytes whole(plain.size());
        cipher.ResetChain();
        RunMode(cipher, mode, true, plain.data(), whole.data(), static_cast<std::int32_t>(plain.size()));
        Require(whole == encrypted, "a split that differs from one call");
    }
    return 0;
}
