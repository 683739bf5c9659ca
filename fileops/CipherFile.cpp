// The file pass.
#include "fileops/CipherFile.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "cipher/Blowfish.h"
#include "fileops/OnePiecePass.h"
#include "fileops/PassEnds.h"
#include "fileops/PassPlan.h"
#include "fileops/PipelinedPass.h"
#include "fileops/Progress.h"
#include "platform/Console.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/Processors.h"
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

// The pass's ends: the two files, and the console for the stars.
class FilePassEnds final : public PassEnds {
public:
    FilePassEnds(TFileStream& input, TFileStream& output) : Input(input), Output(output) {}

    std::int64_t Read(void* buffer, std::int64_t count) override { return Input.Read(buffer, count); }
    void Write(const void* buffer, std::int64_t count) override { Output.Write(buffer, count); }
    void ShowStar() override {
        WriteConsoleBytes("*");
        FlushConsole();
    }

private:
    TFileStream& Input;
    TFileStream& Output;
};

}  // namespace

void CipherFile(std::uint8_t cipherMode, const std::string& passKey, const std::string& inputFileName,
                const std::string& outputFileName) {
    if (passKey.size() > MaxKeyBytes) {
        throw Exception(FormatText(KeyLengthTooLong, std::int64_t{MaxKeyBytes}));
    }
    KeyBlock keyBlock(passKey);

    // Declaration order is release order, on every path: ciphers, input, output.
    std::optional<TFileStream> output;
    std::optional<TFileStream> input;
    std::optional<TKC_blowfish> cipher;
    std::vector<std::unique_ptr<TKC_blowfish>> helperCiphers;
    input.emplace(inputFileName, TFileStream::Access::OpenRead);
    output.emplace(outputFileName, TFileStream::Access::Create);
    cipher.emplace(nullptr);

    const auto keyBits = static_cast<std::int32_t>(passKey.size() * 8);
    cipher->InitKey(keyBlock.Bytes, keyBits, nullptr);
    // Each cipher worker has its own chaining register, so its own cipher, keyed alike.
    const CipherDirection direction = cipherMode == 0 ? CipherDirection::Encrypt : CipherDirection::Decrypt;
    const PassPlan plan = PlanPass(direction, input->Size(), UsableProcessorCount());
    std::vector<TKC_blockcipher*> ciphers{&*cipher};
    for (int worker = 1; worker < plan.CipherWorkers; ++worker) {
        helperCiphers.push_back(std::make_unique<TKC_blowfish>(nullptr));
        helperCiphers.back()->InitKey(keyBlock.Bytes, keyBits, nullptr);
        ciphers.push_back(helperCiphers.back().get());
    }
    keyBlock.Wipe();  // the tables hold the key from here on, for the whole pass
    ProgressBar progress(input->Size());
    WriteConsoleBytes(ProgressFrame);
    FlushConsole();

    FilePassEnds ends(*input, *output);
    if (plan.CipherWorkers == 0) {
        RunOnePiecePass(direction, *cipher, ends, progress);
    } else {
        RunPipelinedPass(direction, ciphers, ends, progress, plan.Shape);
    }
    for (TKC_blockcipher* used : ciphers) used->WipeKey();

    helperCiphers.clear();
    cipher.reset();
    input.reset();
    // Closing is where the system may first admit that it could not store the data.
    output->Close();
}
