// The picture path timed in the 32-bit Windows build, to run under Wine
// beside the native benchmark: our load (decoder and display conversion as
// the program is built), the design floor and the limit, on the same files.
// Rounds take the three cases in turn so that a busy machine slows them alike;
// it prints the median of the rounds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "display_block.h"
#include "lower_bounds.h"
#include "temp_folder.h"

namespace {

constexpr int kRounds = 9;

using LoadFunction = bool (*)(const char*, DisplayBlock*);

struct TimedCase {
    const char* name;
    LoadFunction load;
    std::vector<double> ms;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    TempFolder folder;
    if (!folder.Create()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    std::printf("i686 build, median of %d rounds; ratio = our time / that case's time\n\n", kRounds);
    for (const BenchPicture& p : kBenchPictures) {
        const std::string path = folder.path() + "/" + p.name + ".bmp";
        if (!WriteBenchPicture(path.c_str(), p.width, p.height, p.bitCount)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        TimedCase cases[] = {
            {"ours", LoadDisplayBlock, {}},
            {"design_floor", LoadAtDesignFloor, {}},
            {"limit_fread_pass", LoadAtLimit, {}},
        };
        for (int round = 0; round < kRounds; ++round) {
            for (TimedCase& c : cases) {
                DisplayBlock block;
                const auto start = std::chrono::steady_clock::now();
                const bool loaded = c.load(path.c_str(), &block);
                const auto end = std::chrono::steady_clock::now();
                if (!loaded) {
                    std::fprintf(stderr, "%s could not load %s\n", c.name, p.name);
                    return 1;
                }
                c.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            }
        }
        const double mp = static_cast<double>(p.width) * p.height / 1e6;
        const double ours = Median(cases[0].ms);
        std::printf("%s (%.2f MP)\n  %-18s %10s %10s %12s\n", p.name, mp, "case", "ms", "MP/s", "ours/case");
        for (const TimedCase& c : cases) {
            const double ms = Median(c.ms);
            std::printf("  %-18s %10.2f %10.1f %12.3f\n", c.name, ms, mp / (ms / 1e3), ours / ms);
        }
        std::printf("\n");
        std::remove(path.c_str());
    }
    return 0;
}
