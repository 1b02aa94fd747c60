/*
 * Checks ConvertToDisplay, which turns unpadded red, green, blue pixels or single index bytes into
 * four display bytes per pixel. A test creates an ImageBuffer, fills it and converts it into a
 * vector it sized itself, comparing first with written-out bytes, then with a generated pattern on
 * longer runs.
 */
#include "display_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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
        // One column by two rows at 24 bits must take 6 bytes; rows padded to four bytes would
        // take 8. The copy below relies on equal sizes.
        ASSERT_EQ(image.size, c.image.size());
        std::memcpy(image.pixels, c.image.data(), image.size);
        // Filled with 0xAA so that a fourth byte left unwritten does not pass for the required
        // zero.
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
        // Neighbouring bytes differ, so swapped channels or a shifted pixel show: the first three
        // are 1, 8 and 15, which at 24 bits must come out as 15, 8, 1, 0.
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

} // namespace
