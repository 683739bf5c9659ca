// Blowfish-CBC over one file piece (in place, as the file pass runs it) and the
// cost of keying a cipher.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>

#include "cipher/Blowfish.h"
#include "fileops/PassEnds.h"

namespace {

constexpr std::uint8_t Key[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                  0xF0, 0xE1, 0xD2, 0xC3, 0xB4, 0xA5, 0x96, 0x87};

// Throughput in MB/s (10^6 bytes) and, where the library knows the processor's clock, cycles
// per byte over the processor time of the loop (the machine may be busy with other work).
void ReportThroughput(benchmark::State& state, std::clock_t cpuTime) {
    const double bytes = static_cast<double>(state.iterations()) * PieceSize;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["MB"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
    const double cyclesPerSecond = benchmark::CPUInfo::Get().cycles_per_second;
    if (cyclesPerSecond > 0 && bytes > 0) {
        state.counters["cycles/byte"] =
            cyclesPerSecond * (static_cast<double>(cpuTime) / CLOCKS_PER_SEC) / bytes;
    }
}

template <void (TKC_blockcipher::*Operation)(const void*, void*, std::int32_t)>
void CbcPiece(benchmark::State& state) {
    TKC_blowfish cipher(nullptr);
    cipher.InitKey(Key, sizeof Key * 8, nullptr);
    static std::uint8_t piece[PieceSize];
    for (std::int32_t i = 0; i < PieceSize; ++i) piece[i] = static_cast<std::uint8_t>(i * 7);
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        (cipher.*Operation)(piece, piece, PieceSize);
        benchmark::ClobberMemory();
    }
    ReportThroughput(state, std::clock() - start);
}

void EncryptCbc(benchmark::State& state) { CbcPiece<&TKC_blockcipher::EncryptCbc>(state); }
void DecryptCbc(benchmark::State& state) { CbcPiece<&TKC_blockcipher::DecryptCbc>(state); }

void InitKey(benchmark::State& state) {
    TKC_blowfish cipher(nullptr);
    for (auto _ : state) {
        cipher.InitKey(Key, sizeof Key * 8, nullptr);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(EncryptCbc);
BENCHMARK(DecryptCbc);
BENCHMARK(InitKey)->Unit(benchmark::kMicrosecond);
