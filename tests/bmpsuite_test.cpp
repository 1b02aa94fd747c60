// Every file of the public BMP suite goes the program's way from file to
// display block: each loads or is refused, never crashes; the ones that hold
// a picture the suite renders for reference show it.

#include "display_block.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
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

// A display pixel as the red, green and blue it stands for; false when the
// pixel is not one the file could give.
using ColourOf = std::function<bool(const uint8_t* displayPixel, uint8_t rgb[3])>;

// Decodes `name` and counts the pixels whose colour differs from the
// reference rendering `png`.
void ExpectReferencePicture(const std::string& name, const std::string& png, const ColourOf& colourOf)
{
    int w = 0, h = 0, channels = 0;
    stbi_uc* reference = stbi_load((kSuite + "/reference/" + png).c_str(), &w, &h, &channels, 3);
    ASSERT_NE(reference, nullptr) << png;
    DisplayBlock display;
    const bool loaded = Decode(name, &display);
    const bool sameSize = loaded && display.width == w && display.height == h;
    int wrong = 0;
    for (int y = 0; sameSize && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* want = reference + 3 * (y * w + x); // top row first
            uint8_t got[3];
            wrong += !colourOf(display.pixels.get() + 4 * ((h - 1 - y) * w + x), got) || got[0] != want[0] ||
                     got[1] != want[1] || got[2] != want[2];
        }
    }
    stbi_image_free(reference);
    ASSERT_TRUE(loaded) << name;
    ASSERT_TRUE(sameSize) << name << ": " << display.width << " x " << display.height;
    EXPECT_EQ(wrong, 0) << name;
}

TEST(BmpSuiteTest, TrueColourFilesShowTheReferencePicture)
{
    const ColourOf blueGreenRedZero = [](const uint8_t* d, uint8_t rgb[3]) {
        rgb[0] = d[2];
        rgb[1] = d[1];
        rgb[2] = d[0];
        return d[3] == 0;
    };
    for (const std::string& name : kLikeReference) {
        SCOPED_TRACE(name);
        ExpectReferencePicture(name, "rgb24.png", blueGreenRedZero);
    }
}

// The suite's 8-bit files that hold the picture of a reference rendering,
// through the palette of 4-byte entries after their info header.
const std::map<std::string, std::string> kPalettedLikeReference = {
    {"g/pal8.bmp", "pal8.png"}, {"g/pal8-0.bmp", "pal8.png"}, {"g/pal8topdown.bmp", "pal8.png"},
    {"g/pal8v4.bmp", "pal8.png"}, {"g/pal8v5.bmp", "pal8.png"}, {"q/pal8offs.bmp", "pal8.png"},
    {"q/pal8oversizepal.bmp", "pal8.png"}, {"q/pal8os2v2.bmp", "pal8.png"},
    {"q/pal8os2v2-16.bmp", "pal8.png"}, {"q/pal8os2v2-sz.bmp", "pal8.png"},
    {"q/pal8os2v2-40sz.bmp", "pal8.png"}, {"g/pal8gs.bmp", "pal8gs.png"},
};

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t Le32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The decoder shows an 8-bit picture as the grey of each index, the palette
// unapplied; the test applies it, so every index is checked.
TEST(BmpSuiteTest, PalettedFilesKeepTheIndicesOfTheReferencePicture)
{
    constexpr size_t kInfoSizeAt = 14;
    for (const auto& [name, png] : kPalettedLikeReference) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> file = FileBytes(kSuite + "/" + name);
        ASSERT_GE(file.size(), kInfoSizeAt + 4);
        const size_t paletteAt = kInfoSizeAt + Le32At(file, kInfoSizeAt);
        const ColourOf throughPalette = [&file, paletteAt](const uint8_t* d, uint8_t rgb[3]) {
            const size_t entry = paletteAt + 4u * d[0];
            if (d[1] != d[0] || d[2] != d[0] || d[3] != 0 || entry + 3 > file.size())
                return false;
            rgb[0] = file[entry + 2];
            rgb[1] = file[entry + 1];
            rgb[2] = file[entry + 0];
            return true;
        };
        ExpectReferencePicture(name, png, throughPalette);
    }
}

} // namespace
