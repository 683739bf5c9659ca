// The pipelined pass against the one-piece pass: the same stars, the same output, the same
// failure, whatever fails where, for every shape of the pipeline.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cipher/Blowfish.h"
#include "fileops/OnePiecePass.h"
#include "fileops/PassPlan.h"
#include "fileops/PieceMemory.h"
#include "fileops/PipelinedPass.h"
#include "fileops/SlotRing.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Text.h"
#include "support/FailureText.h"
#include "support/RunProgram.h"
#include "support/Watchdog.h"

namespace {

constexpr std::int64_t NoFault = -1;

struct Faults {
    std::int64_t ReadFailsAt = NoFault;  // a read that would deliver this byte fails
    std::int64_t WriteRoom = NoFault;    // bytes the output takes; the write that overflows stores what fits, then fails
    std::int64_t StarFails = NoFault;    // the star with this number (from 1) cannot be shown
};

// An input in memory, an output that may run out of room, a console that may break.
class FaultyEnds final : public PassEnds {
public:
    FaultyEnds(std::string input, Faults faults) : Input(std::move(input)), Injected(faults) {}

    std::int64_t Read(void* buffer, std::int64_t count) override {
        const auto available = static_cast<std::int64_t>(Input.size()) - Position;
        const std::int64_t delivered = std::min(count, available);
        std::memcpy(buffer, Input.data() + Position, static_cast<std::size_t>(delivered));
        // A failing read may leave part of what it read in the buffer.
        if (Injected.ReadFailsAt != NoFault && Injected.ReadFailsAt >= Position && Injected.ReadFailsAt <= Position + count) {
            throw Exception(Messages::StreamReadError);
        }
        Position += delivered;
        return delivered;
    }

    void Write(const void* buffer, std::int64_t count) override {
        if (Failed) ActedAfterFailure = true;
        const auto* bytes = static_cast<const char*>(buffer);
        if (Injected.WriteRoom != NoFault && static_cast<std::int64_t>(Output.size()) + count > Injected.WriteRoom) {
            Output.append(bytes, static_cast<std::size_t>(Injected.WriteRoom - static_cast<std::int64_t>(Output.size())));
            Failed = true;
            throw Exception(Messages::StreamWriteError);
        }
        Output.append(bytes, static_cast<std::size_t>(count));
    }

    void ShowStar() override {
        if (Failed) ActedAfterFailure = true;
        if (++Stars == Injected.StarFails) {
            Failed = true;
            throw Exception(FormatText(Messages::InOutError, std::int64_t{5}));
        }
        Console += '*';
    }

    std::string Input;
    std::int64_t Position = 0;
    Faults Injected;
    std::string Output;
    std::string Console;
    std::int64_t Stars = 0;
    bool Failed = false;
    bool ActedAfterFailure = false;
};

// What a pass leaves: the stars, the output, and the message it raised (empty for none).
struct Outcome {
    std::string Console;
    std::string Output;
    std::string Message;
    bool ActedAfterFailure = false;
};

bool operator==(const Outcome& a, const Outcome& b) {
    return a.Console == b.Console && a.Output == b.Output && a.Message == b.Message &&
           a.ActedAfterFailure == b.ActedAfterFailure;
}

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << o.Console.size() << " stars, " << o.Output.size() << " bytes out, message of " << o.Message.size()
        << " bytes" << (o.ActedAfterFailure ? ", acted after the failure" : "");
}

const std::string Key = "pipeline key";

std::string PassShape(CipherDirection direction, std::size_t size, Faults faults, std::optional<PipelineShape> shape,
                      int workers) {
    std::ostringstream text;
    text << (direction == CipherDirection::Encrypt ? "encrypting " : "decrypting ") << size << " bytes";
    if (shape) {
        text << " in a pipeline of " << workers << " workers, " << shape->Slots << " slots of " << shape->PiecesPerSlot
             << " pieces";
    } else {
        text << " in one piece";
    }
    text << ", reads failing at " << faults.ReadFailsAt << ", room for " << faults.WriteRoom << " bytes, star "
         << faults.StarFails << " failing (-1: none)";
    return text.str();
}

// Runs one pass over input with the faults: the pipelined one in this shape with this many
// workers, or the one-piece pass when shape is empty.
Outcome RunPass(CipherDirection direction, const std::string& input, Faults faults,
                std::optional<PipelineShape> shape, int workers = 1) {
    FaultyEnds ends(input, faults);
    ProgressBar progress(static_cast<std::int64_t>(input.size()));
    TKC_blowfish cipher(nullptr);
    cipher.InitKey(Key.data(), static_cast<std::int32_t>(Key.size() * 8), nullptr);
    Outcome outcome;
    // A pipeline whose stages stop waiting for each other in the wrong order never ends.
    const Watchdog watchdog(PassShape(direction, input.size(), faults, shape, workers));
    try {
        if (shape) {
            SlotRing ring(*shape);
            RunPipelinedPass(direction, cipher, ring, workers, ends, progress);
        } else {
            PieceMemory piece(1);
            RunOnePiecePass(direction, cipher, piece.Piece(0), ends, progress);
        }
    } catch (const Exception& failure) {
        outcome.Message = failure.Message;
    }
    outcome.Console = ends.Console;
    outcome.Output = ends.Output;
    outcome.ActedAfterFailure = ends.ActedAfterFailure;
    return outcome;
}

// 40 pieces and 5 bytes: no whole block at the end, three slots of 16 pieces.
constexpr std::int64_t FileSize = 40 * PieceSize + 5;

struct FaultCase {
    const char* Name;
    Faults Injected;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.Name; }

const FaultCase FaultCases[] = {
    {"None", {}},
    {"WriteRoomNone", {.WriteRoom = 0}},
    {"WriteRoomInsideFirstPiece", {.WriteRoom = 100}},
    {"WriteRoomAtPieceEdge", {.WriteRoom = 5 * PieceSize}},
    {"WriteRoomAtSmallSlotEdge", {.WriteRoom = 3 * PieceSize}},
    {"WriteRoomAtSlotEdge", {.WriteRoom = 16 * PieceSize}},
    {"WriteRoomInsideSecondSlot", {.WriteRoom = 16 * PieceSize + 1000}},
    {"WriteRoomAllButLastByte", {.WriteRoom = FileSize - 1}},
    {"WriteRoomExact", {.WriteRoom = FileSize}},
    {"ReadFailsAtStart", {.ReadFailsAt = 0}},
    {"ReadFailsInsidePiece", {.ReadFailsAt = 5 * PieceSize + 17}},
    {"ReadFailsAtSlotEdge", {.ReadFailsAt = 16 * PieceSize}},
    {"ReadFailsInLastPiece", {.ReadFailsAt = FileSize - 1}},
    {"ReadFailsAtEnd", {.ReadFailsAt = FileSize}},
    {"FirstStarFails", {.StarFails = 1}},
    {"MiddleStarFails", {.StarFails = 10}},
    {"LastStarFails", {.StarFails = 50}},
    {"ReadFailsAfterWriteFailure", {.ReadFailsAt = 20 * PieceSize, .WriteRoom = 7 * PieceSize + 3}},
    {"WriteFailsAfterReadFailure", {.ReadFailsAt = 7 * PieceSize + 3, .WriteRoom = 20 * PieceSize}},
};

struct ShapeCase {
    int Workers;
    PipelineShape Shape;
};

const ShapeCase Shapes[] = {
    {1, {4, 16}}, {1, {2, 3}}, {2, {5, 16}}, {2, {3, 1}}, {3, {6, 3}}, {4, {5, 2}},
};

class PipelinedPassFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(PipelinedPassFaults, ShowAndWriteExactlyWhatTheOnePiecePassDoes) {
    const Faults faults = GetParam().Injected;
    const std::string plain = PatternBytes(FileSize);
    const std::string encrypted = RunPass(CipherDirection::Encrypt, plain, {}, std::nullopt).Output;

    for (const auto& [direction, input] :
         {std::pair{CipherDirection::Encrypt, plain}, std::pair{CipherDirection::Decrypt, encrypted}}) {
        const Outcome expected = RunPass(direction, input, faults, std::nullopt);
        // The model itself: a prefix of the whole result and nothing after the failure.
        const std::string whole = direction == CipherDirection::Encrypt ? encrypted : plain;
        ASSERT_EQ(expected.Output, whole.substr(0, expected.Output.size()));
        ASSERT_FALSE(expected.ActedAfterFailure);

        for (const ShapeCase& shape : Shapes) {
            if (direction == CipherDirection::Encrypt && shape.Workers > 1) continue;
            EXPECT_EQ(RunPass(direction, input, faults, shape.Shape, shape.Workers), expected)
                << (direction == CipherDirection::Encrypt ? "encrypt" : "decrypt") << " with " << shape.Workers
                << " workers, " << shape.Shape.Slots << " slots of " << shape.Shape.PiecesPerSlot << " pieces";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, PipelinedPassFaults, testing::ValuesIn(FaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.Name; });

// A read or a write that fails in each piece of a 65-piece file, at its start or inside it,
// in both directions: wherever the failure falls among slots and workers, the pipelined pass
// leaves what the one-piece pass leaves, and that is the prefix before the failure.
TEST(PipelinedPass, FailsInEveryPieceAsTheOnePiecePassDoes) {
    constexpr std::int64_t Pieces = 65;
    const std::string plain = PatternBytes(Pieces * PieceSize - 3);
    const std::string encrypted = RunPass(CipherDirection::Encrypt, plain, {}, std::nullopt).Output;
    const ShapeCase sweepShapes[] = {{1, {4, 16}}, {3, {6, 3}}};

    for (const auto& [direction, input, whole] : {std::tuple{CipherDirection::Encrypt, plain, encrypted},
                                                  std::tuple{CipherDirection::Decrypt, encrypted, plain}}) {
        for (std::int64_t piece = 0; piece < Pieces; ++piece) {
            const std::int64_t at = piece * PieceSize + (piece % 2 == 0 ? 0 : 4097);
            for (const auto& [name, faults, message] :
                 {std::tuple{"read", Faults{.ReadFailsAt = at}, Messages::StreamReadError.Bytes()},
                  std::tuple{"write", Faults{.WriteRoom = at}, Messages::StreamWriteError.Bytes()}}) {
                const Outcome expected = RunPass(direction, input, faults, std::nullopt);
                ASSERT_EQ(expected.Message, message) << name << " at " << at;
                ASSERT_LE(expected.Output.size(), static_cast<std::size_t>(at));
                ASSERT_EQ(expected.Output, whole.substr(0, expected.Output.size())) << name << " at " << at;
                for (const ShapeCase& shape : sweepShapes) {
                    if (direction == CipherDirection::Encrypt && shape.Workers > 1) continue;
                    EXPECT_EQ(RunPass(direction, input, faults, shape.Shape, shape.Workers), expected)
                        << (direction == CipherDirection::Encrypt ? "encrypt" : "decrypt") << ", " << name
                        << " failing at byte " << at << ", " << shape.Workers << " workers";
                }
            }
        }
    }
}

// A few outcomes spelled out, so that the comparison does not rest on the model alone.
TEST(PipelinedPass, StopsWhereTheOutputRanOutOfRoom) {
    const std::string plain = PatternBytes(100000);
    const Outcome outcome =
        RunPass(CipherDirection::Encrypt, plain, {.WriteRoom = 20000}, PipelineShape{4, 2}, 1);
    // 8192 bytes of 100000 are 8.192 %: the third piece's star (24 %) precedes its write.
    EXPECT_EQ(outcome.Console, "***");
    EXPECT_EQ(outcome.Output.size(), 20000u);
    EXPECT_EQ(outcome.Message, Messages::StreamWriteError.Bytes());
}

TEST(PipelinedPass, ReportsAFailedReadAfterWritingThePiecesBeforeIt) {
    const std::string plain = PatternBytes(100000);
    const Outcome outcome =
        RunPass(CipherDirection::Decrypt, plain, {.ReadFailsAt = 3 * PieceSize + 1}, PipelineShape{5, 2}, 2);
    EXPECT_EQ(outcome.Console, "***");
    EXPECT_EQ(outcome.Output.size(), 3u * PieceSize);
    EXPECT_EQ(outcome.Message, Messages::StreamReadError.Bytes());
}

TEST(PipelinedPass, DecryptsOnSeveralWorkersWhatOneEncrypted) {
    for (const std::size_t size : {std::size_t{16 * PieceSize}, std::size_t{16 * PieceSize + 7}, std::size_t{1000003}}) {
        const std::string plain = PatternBytes(size);
        const Outcome encrypted = RunPass(CipherDirection::Encrypt, plain, {}, PipelineShape{4, 16}, 1);
        ASSERT_EQ(encrypted.Output, RunPass(CipherDirection::Encrypt, plain, {}, std::nullopt).Output) << size;
        const Outcome decrypted = RunPass(CipherDirection::Decrypt, encrypted.Output, {}, PipelineShape{5, 4}, 3);
        EXPECT_EQ(decrypted.Output, plain) << size;
        EXPECT_EQ(decrypted.Console, encrypted.Console) << size;
        EXPECT_EQ(decrypted.Message, "") << size;
    }
}

// Of several stops the lowest slot's holds, whichever came first, and the slots before it still
// go round: the earliest failure in file order wins even when a later one is found first.
TEST(SlotRing, KeepsTheLowestStopAndLetsTheSlotsBeforeItThrough) {
    SlotRing ring(PipelineShape{3, 1});
    ring.Stop(6, std::make_exception_ptr(Exception("later")));
    ring.Stop(2, std::make_exception_ptr(Exception("earliest")));
    ring.Stop(4, std::make_exception_ptr(Exception("between")));
    EXPECT_EQ(FailureText([&] { std::rethrow_exception(ring.Failure()); }), "earliest");

    for (const std::int64_t sequence : {0, 1}) {
        ASSERT_TRUE(ring.AwaitFree(sequence));
        ring.MarkFilled(sequence, false);
        ASSERT_EQ(ring.ClaimFilled(), sequence);
        ring.MarkCiphered(sequence);
        ASSERT_TRUE(ring.AwaitCiphered(sequence));
        ring.MarkFree(sequence);
    }
    ASSERT_FALSE(ring.AwaitFree(2));
    EXPECT_EQ(ring.ClaimFilled(), -1);
    EXPECT_FALSE(ring.AwaitCiphered(2));
}

TEST(PassPlan, SmallFilesStartNoThreadAndEncryptionHasOneWorker) {
    EXPECT_EQ(PlanPass(CipherDirection::Encrypt, 1, 4).CipherWorkers, 0);
    EXPECT_EQ(PlanPass(CipherDirection::Decrypt, 15 * PieceSize, 4).CipherWorkers, 0);
    EXPECT_EQ(PlanPass(CipherDirection::Encrypt, std::int64_t{1} << 30, 4).CipherWorkers, 1);
    EXPECT_EQ(PlanPass(CipherDirection::Decrypt, std::int64_t{1} << 30, 4).CipherWorkers, 4);
    EXPECT_EQ(PlanPass(CipherDirection::Decrypt, std::int64_t{1} << 30, 1).CipherWorkers, 1);
    // However many processors, the slots stay few and bounded.
    const PassPlan wide = PlanPass(CipherDirection::Decrypt, std::int64_t{1} << 30, 256);
    EXPECT_LE(wide.Shape.Slots * wide.Shape.PiecesPerSlot * PieceSize, 4u << 20);
    EXPECT_GT(wide.Shape.Slots, static_cast<std::size_t>(wide.CipherWorkers));
}

}  // namespace
