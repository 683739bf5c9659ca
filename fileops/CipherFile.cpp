// The file pass.
#include "fileops/CipherFile.h"

#include <cstring>
#include <new>
#include <optional>

#include "cipher/Blowfish.h"
#include "fileops/OnePiecePass.h"
#include "fileops/PassEnds.h"
#include "fileops/PassPlan.h"
#include "fileops/PieceMemory.h"
#include "fileops/PipelinedPass.h"
#include "fileops/Progress.h"
#include "fileops/SlotRing.h"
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

    // Declaration order is release order, on every path: the cipher, the pass's memory, input,
    // output.
    std::optional<TFileStream> output;
    std::optional<TFileStream> input;
    std::optional<SlotRing> ring;
    std::optional<PieceMemory> piece;
    std::optional<TKC_blowfish> cipher;
    input.emplace(inputFileName, TFileStream::Access::OpenRead);

    // The pass's memory is taken before the output is created, so that a pass that cannot run
    // has cut nothing. A ring that cannot be had leaves the one-piece pass, which needs one
    // piece of memory and no thread, as when the threads cannot start.
    const CipherDirection direction = cipherMode == 0 ? CipherDirection::Encrypt : CipherDirection::Decrypt;
    const PassPlan plan = PlanPass(direction, input->Size(), UsableProcessorCount());
    if (plan.CipherWorkers > 0) {
        try {
            ring.emplace(plan.Shape);
        } catch (const std::bad_alloc&) {
        }
    }
    if (!ring) piece.emplace(1);
    output.emplace(outputFileName, TFileStream::Access::Create);

    // One keyed cipher: every worker of the pass runs its own chain over its schedule.
    cipher.emplace(nullptr);
    cipher->InitKey(keyBlock.Bytes, static_cast<std::int32_t>(passKey.size() * 8), nullptr);
    keyBlock.Wipe();  // the tables hold the key from here on, for the whole pass
    ProgressBar progress(input->Size());
    WriteConsoleBytes(ProgressFrame);
    FlushConsole();

    FilePassEnds ends(*input, *output);
    if (ring) {
        RunPipelinedPass(direction, *cipher, *ring, plan.CipherWorkers, ends, progress);
    } else {
        RunOnePiecePass(direction, *cipher, piece->Piece(0), ends, progress);
    }
    cipher->WipeKey();

    cipher.reset();
    piece.reset();
    ring.reset();
    input.reset();
    // Closing is where the system may first admit that it could not store the data.
    output->Close();
}
