// Every file of the public BMP suite goes the program's way from file to
// display block: each loads or is refused, never crashes; the ones that load
// as 24 or 32 bits show the suite's reference picture.

#include "display_block.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#ifndef BMPSUITE_DIR
#error "BMPSUITE_DIR must name the suite's folder"
#endif

namespace {

const std::string kSuite = BMPSUITE_DIR;

// Uncompressed 8-, 24- and 32-bit files whose rows are all there; every other
// file of the suite is refused.
const std::set<std::string> kAccepted = {
    "g/pal8-0.bmp", "g/pal8.bmp", "g/pal8gs.bmp", "g/pal8nonsquare.bmp", "g/pal8topdown.bmp",
    "g/pal8v4.bmp", "g/pal8v5.bmp", "g/pal8w124.bmp", "g/pal8w125.bmp", "g/pal8w126.bmp",
    "g/rgb24.bmp", "g/rgb24pal.bmp", "g/rgb32.bmp",
    "q/pal8offs.bmp", "q/pal8os2v2-16.bmp", "q/pal8os2v2-40sz.bmp", "q/pal8os2v2-sz.bmp",
    "q/pal8os2v2.bmp", "q/pal8oversizepal.bmp", "q/rgb24largepal.bmp", "q/rgb24lprof.bmp",
    "q/rgb24prof.bmp", "q/rgb24prof2.bmp", "q/rgb32fakealpha.bmp",
    "b/badpalettesize.bmp", "b/pal8badindex.bmp",
};

// The suite's files that hold the very pixels of rgb24.png (rgb24prof2 differs:
// its pixels are in another colour space).
const std::set<std::string> kLikeReference = {
    "g/rgb24.bmp", "g/rgb24pal.bmp", "g/rgb32.bmp", "q/rgb24largepal.bmp",
    "q/rgb24lprof.bmp", "q/rgb24prof.bmp", "q/rgb32fakealpha.bmp",
};

// The suite's files as folder/name, listed from its own folders.
std::vector<std::string> SuiteFiles()
{
    std::vector<std::string> names;
    for (const char* folder : {"g", "q", "b"}) {
        for (const auto& entry : std::filesystem::directory_iterator(kSuite + "/" + folder))
            names.push_back(std::string(folder) + "/" + entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Decode(const std::string& name, DisplayBlock* out)
{
    return LoadDisplayBlock((kSuite + "/" + name).c_str(), out);
}

TEST(BmpSuiteTest, EveryFileLoadsOrIsRefused)
{
    const std::vector<std::string> names = SuiteFiles();
    ASSERT_GE(names.size(), 90u);
    for (const std::string& name : names) {
        DisplayBlock display;
        const bool loaded = Decode(name, &display);
        EXPECT_EQ(loaded, kAccepted.count(name) == 1) << name;
        if (loaded) {
            EXPECT_GT(display.width, 0) << name;
            EXPECT_GT(display.height, 0) << name;
        }
    }
}

TEST(BmpSuiteTest, TrueColourFilesShowTheReferencePicture)
{
    int w = 0, h = 0, channels = 0;
    stbi_uc* reference = stbi_load((kSuite + "/reference/rgb24.png").c_str(), &w, &h, &channels, 3);
    ASSERT_NE(reference, nullptr);
    for (const std::string& name : kLikeReference) {
        DisplayBlock display;
        ASSERT_TRUE(Decode(name, &display)) << name;
        ASSERT_EQ(display.width, w) << name;
        ASSERT_EQ(display.height, h) << name;
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* want = reference + 3 * (y * w + x); // top row first
                const uint8_t* got = display.pixels.get() + 4 * ((h - 1 - y) * w + x);
                wrong += got[0] != want[2] || got[1] != want[1] || got[2] != want[0] || got[3] != 0;
            }
        }
        EXPECT_EQ(wrong, 0) << name;
    }
    stbi_image_free(reference);
}

} // namespace
