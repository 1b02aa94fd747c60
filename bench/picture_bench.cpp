// What the round-by-round race (load_rounds) does not measure, as Google
// Benchmark cases for each benchmark picture's size, to profile one at a
// time (--benchmark_filter):
//   convert_only_warm  our display conversion alone, on blocks already
//                      touched: what the per-pixel loop adds beyond moving
//                      the bytes;
//   memcpy_display     a memcpy of the display block's size between two warm
//                      blocks: the machine's copy speed.
// One run takes about 9 s, with --benchmark_repetitions=5 about 35 s.
//
// Google Benchmark's "Library was built as DEBUG" is about Debian's
// libbenchmark, compiled without NDEBUG; the context lines say how our own
// code here was built.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "display_block.h"
#include "image_buffer.h"

namespace {

constexpr uint8_t kAnyByte = 0x5A;

#if defined(__OPTIMIZE__) && defined(NDEBUG)
constexpr char kOurBuild[] = "optimised, NDEBUG (the DEBUG warning is Debian's libbenchmark's own)";
#else
constexpr char kOurBuild[] = "NOT optimised or without NDEBUG: build the bench preset";
#endif
constexpr char kHowLong[] = "about 9 s, 35 s with --benchmark_repetitions=5";

size_t DisplayBytes(const BenchPicture& p)
{
    return static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * kBytesPerDisplayPixel;
}

void ConvertOnlyWarm(benchmark::State& state, const BenchPicture& p)
{
    ImageBuffer image;
    if (!image.Create(p.width, p.height, p.bitCount)) {
        state.SkipWithError("no memory");
        return;
    }
    std::memset(image.pixels, kAnyByte, image.size);
    std::vector<uint8_t> display(DisplayBytes(p), 0);
    for (auto _ : state) {
        ConvertToDisplay(image, display.data());
        benchmark::DoNotOptimize(display.data());
        benchmark::ClobberMemory();
    }
}

void MemcpyDisplay(benchmark::State& state, const BenchPicture& p)
{
    std::vector<uint8_t> from(DisplayBytes(p), kAnyByte);
    std::vector<uint8_t> to(DisplayBytes(p), 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (const BenchPicture& p : kBenchPictures) {
        const double megapixels = static_cast<double>(p.width) * p.height / 1e6;
        for (auto run : {std::make_pair("convert_only_warm/", ConvertOnlyWarm),
                         std::make_pair("memcpy_display/", MemcpyDisplay)})
            benchmark::RegisterBenchmark((run.first + std::string(p.name)).c_str(),
                                         [run, p, megapixels](benchmark::State& s) {
                                             run.second(s, p);
                                             s.counters["MP/s"] = benchmark::Counter(
                                                 megapixels, benchmark::Counter::kIsIterationInvariantRate);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
    benchmark::AddCustomContext("our code", kOurBuild);
    benchmark::AddCustomContext("runs", kHowLong);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
