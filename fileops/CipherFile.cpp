// The file pass.
#include "fileops/CipherFile.h"

#include <cstring>
#include <optional>

#include "cipher/Blowfish.h"
#include "fileops/Progress.h"
#include "platform/Console.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/Text.h"
#include "platform/Wipe.h"

namespace {

// Bars in columns 1, 26 and 51; the stars' line starts with a blank, so the 25th star
// stands under the middle bar and the 50th under the right one.
constexpr char ProgressFrame[] = "|------------------------|------------------------|\r\n ";

// The key as InitKey reads it: zero-filled, the key's bytes at its start.
struct KeyBlock {
    explicit KeyBlock(const std::string& key) {
        std::memset(Bytes, 0, sizeof Bytes);
        std::memcpy(Bytes, key.data(), key.size());
    }
    ~KeyBlock() { Wipe(); }
    void Wipe() { WipeBytes(Bytes, sizeof Bytes); }
    KeyBlock(const KeyBlock&) = delete;
    KeyBlock& operator=(const KeyBlock&) = delete;

    unsigned char Bytes[MaxKeyBytes];
};

// One piece of the file; it holds plain text at some point of every turn. On a cache line:
// the system copies each piece in and out of it, and an 8-byte misalignment costs those
// copies about 30 % more.
struct alignas(64) PieceBuffer {
    PieceBuffer() = default;
    ~PieceBuffer() { WipeBytes(Bytes, sizeof Bytes); }
    PieceBuffer(const PieceBuffer&) = delete;
    PieceBuffer& operator=(const PieceBuffer&) = delete;

    unsigned char Bytes[PieceSize];
};

}  // namespace

void CipherFile(std::uint8_t cipherMode, const std::string& passKey, const std::string& inputFileName,
                const std::string& outputFileName) {
    if (passKey.size() > MaxKeyBytes) {
        throw Exception(FormatText(KeyLengthTooLong, std::int64_t{MaxKeyBytes}));
    }
    KeyBlock keyBlock(passKey);

    // Declaration order is release order, on every path: cipher, input, output.
    std::optional<TFileStream> output;
    std::optional<TFileStream> input;
    std::optional<TKC_blowfish> cipher;
    input.emplace(inputFileName, TFileStream::Access::OpenRead);
    output.emplace(outputFileName, TFileStream::Access::Create);
    cipher.emplace(nullptr);

    cipher->InitKey(keyBlock.Bytes, static_cast<std::int32_t>(passKey.size() * 8), nullptr);
    keyBlock.Wipe();  // the tables hold the key from here on, for the whole pass
    ProgressBar progress(input->Size());
    WriteConsoleBytes(ProgressFrame);
    FlushConsole();

    // The chaining register carries over from piece to piece: the file is one CBC stream.
    // Every piece is written before the next is read; the last turn reads nothing.
    PieceBuffer piece;
    for (;;) {
        std::memset(piece.Bytes, 0, sizeof piece.Bytes);
        const auto count = static_cast<std::int32_t>(input->Read(piece.Bytes, PieceSize));
        if (cipherMode == 0) {
            cipher->EncryptCbc(piece.Bytes, piece.Bytes, count);
        } else {
            cipher->DecryptCbc(piece.Bytes, piece.Bytes, count);
        }
        if (progress.Advance(count)) {
            WriteConsoleBytes("*");
            FlushConsole();
        }
        output->Write(piece.Bytes, count);
        if (count == 0) break;
    }
    cipher->WipeKey();

    cipher.reset();
    input.reset();
    // Closing is where the system may first admit that it could not store the data.
    output->Close();
}
