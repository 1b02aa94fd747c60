// The headline race: the program's load of each benchmark picture beside the
// limit of any loader, stb_image and (natively) SDL2, taken round by round in
// one run. Every round loads the picture once with each case, starting with a
// different case each time, so that a machine that slows down for a while
// slows all of them alike; the ratios are taken within a round. It prints the
// median and the range of each case's times and ratios, and the goals.
//
// Built natively (bench preset) and in the i686 Windows build, run under Wine
// (bench/wine_load_rounds.sh):
//     load_rounds [ROUNDS [PICTURE]]   (PICTURE: one of the names it prints)
// The 15 rounds of the four pictures take about 40 s, natively or under Wine.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "lower_bounds.h"
#include "display_block.h"
#include "stb_image_loader.h"
#include "test_files.h"

#ifdef _WIN32
constexpr char kBuildName[] = "i686 build under Wine";
#else
#include <malloc.h>
#include <sys/resource.h>

#include "sdl2_loader.h"
constexpr char kBuildName[] = "native build";
#endif

namespace {

constexpr int kDefaultRounds = 15;
constexpr double kSecondsPerDefaultRun = 40;
#ifndef _WIN32
// Blocks this big or bigger come fresh from the system on every load, as in
// the program's one load at start-up; without the fixed threshold glibc would
// raise it and hand later loads warm memory instead.
constexpr int kFreshBlockThreshold = 128 * 1024;
#endif

using LoadFunction = bool (*)(const BenchPicture&, const char*);

// One load into a display block freed at once, as each case's turn.
template <bool (*Load)(const char*, DisplayBlock*)>
bool LoadInto(const BenchPicture&, const char* path)
{
    DisplayBlock block;
    return Load(path, &block);
}

// The program's own path, without the warning step only the program takes.
bool LoadOurs(const char* path, DisplayBlock* out)
{
    return LoadDisplayBlock(path, out);
}

#ifndef _WIN32
bool LoadSdl2(const BenchPicture&, const char* path)
{
    OwnedSurface surface;
    return LoadWithSdl2(path, &surface);
}
#endif

constexpr size_t kPageBytes = 4096;

// Not a load: what one fresh block the size of the decoded image costs, one
// byte written per page. It is the block our design touches beyond the limit.
bool TouchImageBlock(const BenchPicture& p, const char*)
{
    const size_t bytes = static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * (p.bitCount / 8u);
    volatile uint8_t* block = static_cast<uint8_t*>(std::malloc(bytes));
    if (!block)
        return false;
    for (size_t i = 0; i < bytes; i += kPageBytes)
        block[i] = 1;
    std::free(const_cast<uint8_t*>(block));
    return true;
}

struct Case {
    const char* name;
    LoadFunction load;
    bool isLoad;
};

// Ours first: the ratios are ours over each of the others.
const Case kCases[] = {
    {"ours", LoadInto<LoadOurs>, true},
    {"limit_fread_pass", LoadInto<LoadAtLimit>, true},
    {"stb_image", LoadInto<LoadWithStbImage>, true},
#ifndef _WIN32
    {"SDL2", LoadSdl2, true},
#endif
    {"design_floor", LoadInto<LoadAtDesignFloor>, true},
    {"image_block_pages", TouchImageBlock, false},
};
constexpr size_t kCaseCount = sizeof kCases / sizeof kCases[0];

// Every loader must give the same picture, or the race would compare
// different work. theirs holds rows of pitch bytes, top row first when
// flipped; only the first compared bytes of each pixel count.
bool SamePixels(const DisplayBlock& ours, const uint8_t* theirs, size_t pitch, bool flipped, size_t compared)
{
    const size_t width = static_cast<size_t>(ours.width);
    const size_t height = static_cast<size_t>(ours.height);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* mine = ours.pixels.get() + y * width * kBytesPerDisplayPixel;
        const uint8_t* row = theirs + (flipped ? height - 1 - y : y) * pitch;
        for (size_t x = 0; x < width; ++x)
            if (std::memcmp(mine + x * kBytesPerDisplayPixel, row + x * kBytesPerDisplayPixel, compared) != 0)
                return false;
    }
    return true;
}

bool LoadersAgree(const char* path)
{
    DisplayBlock ours, limit, floor, stb;
    if (!LoadDisplayBlock(path, &ours) || !LoadAtLimit(path, &limit) || !LoadAtDesignFloor(path, &floor) ||
        !LoadWithStbImage(path, &stb))
        return false;
    const size_t pitch = static_cast<size_t>(ours.width) * kBytesPerDisplayPixel;
    bool same = SamePixels(ours, limit.pixels.get(), pitch, false, kBytesPerDisplayPixel) &&
                SamePixels(ours, floor.pixels.get(), pitch, false, kBytesPerDisplayPixel) &&
                SamePixels(ours, stb.pixels.get(), pitch, true, kBytesPerDisplayPixel);
#ifndef _WIN32
    // SDL2 leaves its unused fourth byte as it likes.
    OwnedSurface sdl;
    same = same && LoadWithSdl2(path, &sdl) &&
           SamePixels(ours, static_cast<const uint8_t*>(sdl->pixels), static_cast<size_t>(sdl->pitch), true, 3);
#endif
    return same;
}

struct Spread {
    double median;
    double low;
    double high;
};

Spread SpreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

// Minor page faults so far (natively; Wine does not count them).
long PageFaults()
{
#ifdef _WIN32
    return 0;
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
#endif
}

struct Results {
    std::vector<double> ms[kCaseCount];
    std::vector<double> faults[kCaseCount];
};

bool RunRounds(const BenchPicture& p, const char* path, int rounds, Results* r)
{
    for (int round = 0; round < rounds; ++round) {
        for (size_t turn = 0; turn < kCaseCount; ++turn) {
            const size_t c = (static_cast<size_t>(round) + turn) % kCaseCount;
            const long faultsBefore = PageFaults();
            const auto start = std::chrono::steady_clock::now();
            const bool loaded = kCases[c].load(p, path);
            const auto end = std::chrono::steady_clock::now();
            if (!loaded) {
                std::fprintf(stderr, "%s could not load %s\n", kCases[c].name, path);
                return false;
            }
            r->ms[c].push_back(std::chrono::duration<double, std::milli>(end - start).count());
            r->faults[c].push_back(static_cast<double>(PageFaults() - faultsBefore));
        }
    }
    return true;
}

std::vector<double> RatiosToOurs(const Results& r, size_t c)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < r.ms[0].size(); ++i)
        ratios.push_back(r.ms[0][i] / r.ms[c][i]);
    return ratios;
}

void PrintTable(const BenchPicture& p, const Results& r)
{
    const double mp = static_cast<double>(p.width) * p.height / 1e6;
    std::printf("%s (%.2f MP)\n", p.name, mp);
    std::printf("  %-18s %9s %19s %8s %9s %15s %8s\n", "case", "ms", "range", "MP/s", "ours/case", "range",
                "faults");
    for (size_t c = 0; c < kCaseCount; ++c) {
        const Spread t = SpreadOf(r.ms[c]);
        const Spread q = SpreadOf(RatiosToOurs(r, c));
        const Spread f = SpreadOf(r.faults[c]);
        if (kCases[c].isLoad)
            std::printf("  %-18s %9.2f %9.2f - %7.2f %8.1f %9.3f %7.3f - %5.3f", kCases[c].name, t.median, t.low,
                        t.high, mp / (t.median / 1e3), q.median, q.low, q.high);
        else
            std::printf("  %-18s %9.2f %9.2f - %7.2f %8s %9s %15s", kCases[c].name, t.median, t.low, t.high, "",
                        "", "");
        if (f.median > 0)
            std::printf(" %8.0f", f.median);
        std::printf("\n");
    }
    std::printf("\n");
}

size_t CaseIndex(const char* name)
{
    for (size_t c = 0; c < kCaseCount; ++c)
        if (std::string(kCases[c].name) == name)
            return c;
    return 0;
}

// A goal on the per-round ratio of ours to a case: met when the median is
// within it.
bool PrintGoal(const char* label, const Results& r, const char* other, double most, int rounds)
{
    const Spread q = SpreadOf(RatiosToOurs(r, CaseIndex(other)));
    const bool met = q.median <= most;
    std::printf("  %-44s %.3f (range %.3f - %.3f, %d rounds; goal <= %.2f: %s)\n", label, q.median, q.low, q.high,
                rounds, most, met ? "met" : "MISSED");
    return met;
}

// A loaded machine slows the cases alike only on average: every reading
// says how loaded it was. The Windows build cannot tell; its script does.
void PrintLoadAverage(const char* when)
{
#ifndef _WIN32
    double load[3] = {};
    if (getloadavg(load, 3) == 3)
        std::printf("load average (1, 5, 15 min) %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
#else
    (void)when;
#endif
}

} // namespace

int main(int argc, char** argv)
{
#ifndef _WIN32
    mallopt(M_MMAP_THRESHOLD, kFreshBlockThreshold);
    mallopt(M_TRIM_THRESHOLD, kFreshBlockThreshold);
#endif
    const int rounds = argc > 1 ? std::atoi(argv[1]) : kDefaultRounds;
    const std::string only = argc > 2 ? argv[2] : "";
    if (rounds <= 0) {
        std::fprintf(stderr, "usage: %s [ROUNDS [PICTURE]]   (%d rounds of every picture: about %.0f s)\n", argv[0],
                     kDefaultRounds, kSecondsPerDefaultRun);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    std::printf("%s, %d rounds, each loading the picture once with every case in turn\n"
                "(about %.0f s for %d rounds of every picture);\n"
                "ms: median and range of the rounds; ours/case: our time over that case's in the same round,\n"
                "median and range; faults: minor page faults of one load (median);\n"
                "image_block_pages: a fresh block the size of the decoded image, one byte written per page\n",
                kBuildName, rounds, kSecondsPerDefaultRun, kDefaultRounds);
    PrintLoadAverage("at the start");
    std::printf("\n");
    Results big;
    for (const BenchPicture& p : kBenchPictures) {
        if (!only.empty() && only != p.name)
            continue;
        const TempFile file(std::string(p.name) + ".bmp");
        const std::string path = file.path();
        if (!WriteBenchPicture(path.c_str(), p.width, p.height, p.bitCount)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        if (!LoadersAgree(path.c_str())) {
            std::fprintf(stderr, "the loaders disagree on %s\n", p.name);
            return 1;
        }
        // One load of each before the rounds, so that the file is in the cache.
        for (const Case& c : kCases)
            c.load(p, path.c_str());
        Results r;
        if (!RunRounds(p, path.c_str(), rounds, &r))
            return 1;
        PrintTable(p, r);
        if (std::string(p.name) == "24bit_4096x4096")
            big = r;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("took %.1f s\n", seconds);
    PrintLoadAverage("at the end");
    std::printf("\n");
    if (big.ms[0].empty())
        return 0;
    std::printf("Goals, 24bit_4096x4096:\n");
    // Where the rest goes: the limit plus the one block more that our design
    // touches.
    std::vector<double> rest;
    const size_t limit = CaseIndex("limit_fread_pass");
    const size_t pages = CaseIndex("image_block_pages");
    for (size_t i = 0; i < big.ms[0].size(); ++i)
        rest.push_back(big.ms[0][i] / (big.ms[limit][i] + big.ms[pages][i]));
    const Spread q = SpreadOf(rest);
    std::printf("  %-44s %.3f (range %.3f - %.3f, %d rounds; an explanation, not a goal)\n",
                "ours / (limit_fread_pass + image_block_pages)", q.median, q.low, q.high, rounds);
#ifdef _WIN32
    PrintGoal("ours / limit_fread_pass (i686 under Wine)", big, "limit_fread_pass", 1.10, rounds);
#else
    PrintGoal("ours / stb_image (at least 1.3x faster)", big, "stb_image", 1 / 1.3, rounds);
#endif
    return 0;
}
