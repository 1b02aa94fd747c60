// Loading a BMP file into the display block: our decoder beside stb_image,
// SDL2, the limit of any loader and the floor of our own design, on files
// written to temporary files. After the usual per-case lines it prints,
// for each picture, megapixels per second and our time as a ratio to every
// other case, from the median of the repetitions.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "display_block.h"
#include "display_conversion.h"
#include "image_buffer.h"
#include "lower_bounds.h"
#include "sdl2_loader.h"
#include "stb_image_loader.h"
#include "temp_file.h"

namespace {

constexpr int kRepetitions = 5;
constexpr double kMinSecondsPerRepetition = 0.5;
// Blocks this big or bigger come fresh from the system on every load, as in
// the program's one load at start-up; without the fixed threshold glibc would
// raise it and hand later iterations warm memory instead.
constexpr int kFreshBlockThreshold = 128 * 1024;

enum class Case { Ours, StbImage, Sdl2, Limit, DesignFloor, Memcpy, ConvertWarm };

struct CaseInfo {
    Case id;
    const char* name;
};

constexpr CaseInfo kCases[] = {
    {Case::Ours, "ours"},           {Case::StbImage, "stb_image"},
    {Case::Sdl2, "SDL2"},           {Case::Limit, "limit_fread_pass"},
    {Case::DesignFloor, "design_floor"}, {Case::Memcpy, "memcpy_display"},
    {Case::ConvertWarm, "convert_only_warm"},
};

std::vector<std::string> g_paths;

bool LoadOnce(Case c, const std::string& path)
{
    switch (c) {
    case Case::Ours: {
        DisplayBlock block;
        return LoadDisplayBlock(path.c_str(), &block);
    }
    case Case::StbImage: {
        DisplayBlock block;
        return LoadWithStbImage(path.c_str(), &block);
    }
    case Case::Sdl2: {
        OwnedSurface surface;
        return LoadWithSdl2(path.c_str(), &surface);
    }
    case Case::Limit: {
        DisplayBlock block;
        return LoadAtLimit(path.c_str(), &block);
    }
    case Case::DesignFloor: {
        DisplayBlock block;
        return LoadAtDesignFloor(path.c_str(), &block);
    }
    case Case::Memcpy:
    case Case::ConvertWarm: break;
    }
    return false;
}

void RunCase(benchmark::State& state, Case c, size_t picture)
{
    const BenchPicture& p = kBenchPictures[picture];
    const size_t pixels = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
    if (c == Case::ConvertWarm) {
        // The display conversion's own cost, on blocks already touched: what
        // the per-pixel loop adds beyond moving the bytes.
        ImageBuffer image;
        if (!image.Create(p.width, p.height, p.bitCount)) {
            state.SkipWithError("no memory");
            return;
        }
        std::memset(image.pixels, 0x5A, image.size);
        std::vector<uint8_t> display(pixels * kBytesPerDisplayPixel, 0);
        for (auto _ : state) {
            ConvertToDisplay(image, display.data());
            benchmark::DoNotOptimize(display.data());
            benchmark::ClobberMemory();
        }
    } else if (c == Case::Memcpy) {
        // Bandwidth alone: both blocks touched once before timing.
        std::vector<uint8_t> from(pixels * kBytesPerDisplayPixel, 1);
        std::vector<uint8_t> to(pixels * kBytesPerDisplayPixel, 0);
        for (auto _ : state) {
            std::memcpy(to.data(), from.data(), to.size());
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
    } else {
        for (auto _ : state) {
            if (!LoadOnce(c, g_paths[picture])) {
                state.SkipWithError("load failed");
                break;
            }
        }
    }
    state.counters["MP/s"] = benchmark::Counter(static_cast<double>(pixels) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// Every loader must give the same picture, or the race would compare
// different work. stb_image and SDL2 hand back the top row first.
bool SamePictureEverywhere(size_t picture)
{
    const std::string& path = g_paths[picture];
    DisplayBlock ours, limit, floor, stb;
    OwnedSurface sdl;
    if (!LoadDisplayBlock(path.c_str(), &ours) || !LoadAtLimit(path.c_str(), &limit) ||
        !LoadAtDesignFloor(path.c_str(), &floor) || !LoadWithStbImage(path.c_str(), &stb) ||
        !LoadWithSdl2(path.c_str(), &sdl))
        return false;
    const size_t rowBytes = static_cast<size_t>(ours.width) * kBytesPerDisplayPixel;
    const size_t bytes = rowBytes * static_cast<size_t>(ours.height);
    if (std::memcmp(ours.pixels.get(), limit.pixels.get(), bytes) != 0 ||
        std::memcmp(ours.pixels.get(), floor.pixels.get(), bytes) != 0)
        return false;
    const auto* sdlPixels = static_cast<const uint8_t*>(sdl->pixels);
    for (int32_t y = 0; y < ours.height; ++y) {
        const uint8_t* mine = ours.pixels.get() + static_cast<size_t>(y) * rowBytes;
        const size_t flipped = static_cast<size_t>(ours.height - 1 - y);
        if (std::memcmp(mine, stb.pixels.get() + flipped * rowBytes, rowBytes) != 0)
            return false;
        const uint8_t* theirs = sdlPixels + flipped * static_cast<size_t>(sdl->pitch);
        for (int32_t x = 0; x < ours.width; ++x)
            if (std::memcmp(mine + 4 * x, theirs + 4 * x, 3) != 0)
                return false;
    }
    return true;
}

// Keeps the median of each case's repetitions for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medianMs[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> medianMs;
};

std::string CaseName(const CaseInfo& c, const BenchPicture& p)
{
    return std::string(c.name) + "/" + p.name;
}

void PrintRatios(const RatioReporter& reporter)
{
    std::printf("\nMedian of %d repetitions; ratio = our time / that case's time "
                "(below 1: ours is faster);\nconvert_only_warm is part of ours, shown alone\n\n",
                kRepetitions);
    for (const BenchPicture& p : kBenchPictures) {
        const double mp = static_cast<double>(p.width) * p.height / 1e6;
        const auto ours = reporter.medianMs.find(CaseName(kCases[0], p));
        if (ours == reporter.medianMs.end())
            continue;
        std::printf("%s (%.2f MP)\n", p.name, mp);
        std::printf("  %-18s %10s %10s %12s\n", "case", "ms", "MP/s", "ours/case");
        for (const CaseInfo& c : kCases) {
            const auto it = reporter.medianMs.find(CaseName(c, p));
            if (it == reporter.medianMs.end())
                continue;
            if (c.id == Case::ConvertWarm)
                std::printf("  %-18s %10.2f %10.1f %12s\n", c.name, it->second, mp / (it->second / 1e3), "-");
            else
                std::printf("  %-18s %10.2f %10.1f %12.3f\n", c.name, it->second, mp / (it->second / 1e3),
                            ours->second / it->second);
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, kFreshBlockThreshold);
    mallopt(M_TRIM_THRESHOLD, kFreshBlockThreshold);

    std::deque<TempFile> files;
    for (const BenchPicture& p : kBenchPictures) {
        files.emplace_back(std::string(p.name) + ".bmp");
        g_paths.push_back(files.back().path());
        if (!WriteBenchPicture(g_paths.back().c_str(), p.width, p.height, p.bitCount)) {
            std::fprintf(stderr, "cannot write %s\n", g_paths.back().c_str());
            return 1;
        }
    }
    for (size_t i = 0; i < g_paths.size(); ++i) {
        if (!SamePictureEverywhere(i)) {
            std::fprintf(stderr, "the loaders disagree on %s\n", kBenchPictures[i].name);
            return 1;
        }
    }

    for (size_t i = 0; i < g_paths.size(); ++i)
        for (const CaseInfo& c : kCases)
            benchmark::RegisterBenchmark(CaseName(c, kBenchPictures[i]).c_str(),
                                         [c, i](benchmark::State& s) { RunCase(s, c.id, i); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(kMinSecondsPerRepetition)
                ->Repetitions(kRepetitions)
                ->ReportAggregatesOnly(true);

    // Repetitions of all cases are taken in random turns, so that a machine
    // that slows down for a while slows every case alike.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatios(reporter);
    return 0;
}
