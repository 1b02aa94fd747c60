#include "display_block.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "fixture_name.h"
#include "test_files.h"

namespace {

TEST(ConvertToDisplayTest, EachBitCountBecomesBlueGreenRedZero)
{
    const struct {
        const char* what;
        uint32_t bits;
        std::vector<uint8_t> image; // 2 pixels
        std::vector<uint8_t> display;
    } cases[] = {
        {"24-bit", 24, {0x11, 0x22, 0x33, 0xFF, 0xFF, 0xFF},
         {0x33, 0x22, 0x11, 0x00, 0xFF, 0xFF, 0xFF, 0x00}},
        {"32-bit drops its fourth byte", 32, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88},
         {0x33, 0x22, 0x11, 0x00, 0x77, 0x66, 0x55, 0x00}},
        {"8-bit shows its index as grey", 8, {0x00, 0xC8}, {0, 0, 0, 0, 0xC8, 0xC8, 0xC8, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageBuffer image;
        ASSERT_TRUE(image.Create(1, 2, c.bits));
        ASSERT_EQ(image.size, c.image.size());
        std::memcpy(image.pixels, c.image.data(), image.size);
        std::vector<uint8_t> display(8, 0xAA);
        ConvertToDisplay(image, display.data());
        EXPECT_EQ(display, c.display);
    }
}

TEST(ConvertToDisplayTest, LongRunsConvertEveryPixel)
{
    // Long enough for the word and 16-pixel loops and what they leave over:
    // 67 x 3 pixels are whole blocks and a remainder, 16 x 4 whole blocks only.
    const struct {
        uint32_t bits;
        int width, height;
    } cases[] = {{24, 67, 3}, {32, 67, 3}, {8, 67, 3}, {24, 16, 4}, {32, 16, 4}, {8, 16, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " x " << c.height);
        ImageBuffer image;
        ASSERT_TRUE(image.Create(c.width, c.height, c.bits));
        for (uint32_t i = 0; i < image.size; ++i)
            image.pixels[i] = static_cast<uint8_t>(i * 7 + 1);
        const size_t pixels = static_cast<size_t>(c.width * c.height);
        const size_t pixelBytes = c.bits / 8;
        std::vector<uint8_t> display(pixels * 4 + 4, 0xAA);
        ConvertToDisplay(image, display.data());
        for (size_t p = 0; p < pixels; ++p) {
            const uint8_t* in = image.pixels + pixelBytes * p;
            const uint8_t red = in[0];
            const uint8_t green = pixelBytes == 1 ? in[0] : in[1];
            const uint8_t blue = pixelBytes == 1 ? in[0] : in[2];
            ASSERT_EQ(display[4 * p + 0], blue) << p;
            ASSERT_EQ(display[4 * p + 1], green) << p;
            ASSERT_EQ(display[4 * p + 2], red) << p;
            ASSERT_EQ(display[4 * p + 3], 0) << p;
        }
        EXPECT_EQ(display[pixels * 4], 0xAA); // nothing written past the block
    }
}

// Blue, green, red, zero per pixel, rows bottom row first: the layout the
// window paints, whatever the file's bit count and row order.
TEST(LoadDisplayBlockTest, FileBecomesDisplayPixels)
{
    const struct {
        uint16_t bits;
        int32_t width, height;
    } cases[] = {{24, 3, 2}, {32, 2, -3}, {8, 5, 1}};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " x " << c.height);
        TempFile file(FixtureName(index++));
        ASSERT_TRUE(file.Write(MakeBmp(SizedLayout(c.width, c.height, c.bits))));
        DisplayBlock block;
        ASSERT_TRUE(LoadDisplayBlock(file.path(), &block));
        const int32_t rows = c.height < 0 ? -c.height : c.height;
        ASSERT_EQ(block.width, c.width);
        ASSERT_EQ(block.height, rows);
        ASSERT_NE(block.pixels, nullptr);
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                const Rgba p = PatternPixel(x, y);
                const uint8_t* d = block.pixels.get() + 4 * (y * c.width + x);
                const uint8_t blue = c.bits == 8 ? p.r : p.b;
                const uint8_t green = c.bits == 8 ? p.r : p.g;
                EXPECT_EQ(d[0], blue) << x << ", " << y;
                EXPECT_EQ(d[1], green) << x << ", " << y;
                EXPECT_EQ(d[2], p.r) << x << ", " << y;
                EXPECT_EQ(d[3], 0) << x << ", " << y;
            }
        }
    }
}

// A refused file leaves the block that was there, as LoadPicture relies on.
TEST(LoadDisplayBlockTest, RefusedFileLeavesTheBlockAsItWas)
{
    BmpLayout layout;
    layout.width = 2;
    layout.height = 2;
    TempFile good(FixtureName(0));
    ASSERT_TRUE(good.Write(MakeBmp(layout)));
    layout.cutLastRowBy = 1;
    TempFile cut(FixtureName(1));
    ASSERT_TRUE(cut.Write(MakeBmp(layout)));

    DisplayBlock block;
    ASSERT_TRUE(LoadDisplayBlock(good.path(), &block));
    const uint8_t* const installed = block.pixels.get();
    EXPECT_FALSE(LoadDisplayBlock(cut.path(), &block));
    EXPECT_FALSE(LoadDisplayBlock("missing picture.bmp", &block));
    EXPECT_EQ(block.pixels.get(), installed);
    EXPECT_EQ(block.width, 2);
    EXPECT_EQ(block.height, 2);
}

struct Decoded {
    std::string path;
    uint32_t bits;
};
std::vector<Decoded> g_decoded;

void RecordDecoded(const char* path, uint32_t bitsPerPixel)
{
    g_decoded.push_back({path, bitsPerPixel});
}

// The step between decoding and the display block sees every file that
// decodes, with its own bit count, and no file that does not.
TEST(LoadDisplayBlockTest, DecodedStepSeesEachDecodedFileOnce)
{
    const struct {
        uint16_t bits;
        int32_t cutLastRowBy;
        bool loads;
    } cases[] = {{24, 0, true}, {32, 0, true}, {8, 0, true}, {24, 1, false}};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, last row cut by " << c.cutLastRowBy);
        g_decoded.clear();
        BmpLayout layout;
        layout.width = 3;
        layout.height = 2;
        layout.bitCount = c.bits;
        layout.cutLastRowBy = c.cutLastRowBy;
        TempFile file(FixtureName(index++));
        ASSERT_TRUE(file.Write(MakeBmp(layout)));
        DisplayBlock block;
        EXPECT_EQ(LoadDisplayBlock(file.path(), &block, RecordDecoded), c.loads);
        if (c.loads) {
            ASSERT_EQ(g_decoded.size(), 1u);
            EXPECT_EQ(g_decoded[0].path, file.path());
            EXPECT_EQ(g_decoded[0].bits, c.bits);
        } else {
            EXPECT_TRUE(g_decoded.empty());
        }
    }
    g_decoded.clear();
    DisplayBlock block;
    EXPECT_FALSE(LoadDisplayBlock("missing picture.bmp", &block, RecordDecoded));
    EXPECT_TRUE(g_decoded.empty());
}

// A geometry whose 4-byte pixels overflow the signed 32-bit byte count is
// refused before anything is allocated or read; the image here has no pixels
// at all, so touching them would fault.
TEST(MakeDisplayBlockTest, PictureTooLargeForTheDisplayBlockIsRefused)
{
    const struct {
        int32_t width, height;
    } cases[] = {{65536, 8192}, {INT32_MAX, 1}, {1, INT32_MAX}, {46341, 46341}, {0, 1}, {1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ImageBuffer image;
        image.width = c.width;
        image.height = c.height;
        image.bitsPerPixel = 24;
        DisplayBlock block;
        EXPECT_FALSE(MakeDisplayBlock(image, &block));
        EXPECT_EQ(block.pixels, nullptr);
        EXPECT_EQ(block.width, 0);
        EXPECT_EQ(block.height, 0);
    }
}

// A bit count the conversion has no loop for would leave the block as the
// allocator gave it: refused, though the image itself is whole.
TEST(MakeDisplayBlockTest, BitCountTheConversionDoesNotKnowIsRefused)
{
    for (const uint32_t bits : {1u, 4u, 16u, 48u}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        ImageBuffer image;
        ASSERT_TRUE(image.Create(2, 2, bits));
        DisplayBlock block;
        EXPECT_FALSE(MakeDisplayBlock(image, &block));
        EXPECT_EQ(block.pixels, nullptr);
        EXPECT_EQ(block.width, 0);
    }
}

} // namespace
