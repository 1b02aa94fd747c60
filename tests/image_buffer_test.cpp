#include "image_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(ImageBufferTest, ZeroArgumentIsRefused)
{
    const struct {
        int32_t w, h;
        uint32_t bpp;
    } cases[] = {{0, 2, 24}, {5, 0, 24}, {5, 2, 0}};
    for (const auto& c : cases) {
        ImageBuffer image;
        EXPECT_FALSE(image.Create(c.w, c.h, c.bpp)) << c.w << "x" << c.h << "@" << c.bpp;
        EXPECT_EQ(image.pixels, nullptr);
    }
}

TEST(ImageBufferTest, GeometryHasNoRowAlignment)
{
    // Depth rounds up to whole bytes per pixel, so 3 pixels at 1 bit take 3 bytes; 5 pixels at 24
    // bits take 15, not padded to 16.
    const struct {
        int32_t w, h;
        uint32_t bpp, rowBytes, size;
    } cases[] = {{5, 2, 24, 15, 30}, {3, 1, 1, 3, 3}, {3, 2, 8, 3, 6}, {2, 3, 32, 8, 24}};
    for (const auto& c : cases) {
        ImageBuffer image;
        ASSERT_TRUE(image.Create(c.w, c.h, c.bpp));
        EXPECT_NE(image.pixels, nullptr);
        EXPECT_EQ(image.width, c.w);
        EXPECT_EQ(image.height, c.h);
        EXPECT_EQ(image.bitsPerPixel, c.bpp);
        EXPECT_EQ(image.rowBytes, c.rowBytes);
        EXPECT_EQ(image.size, c.size);
        image.pixels[image.size - 1] = 0xAB; // the whole block is ours
    }
}

// Counts calls through the virtual slot, as Create must make them.
class CountingBuffer : public ImageBuffer {
public:
    void Free() override
    {
        ++frees;
        ImageBuffer::Free();
    }
    int frees = 0;
};

TEST(ImageBufferTest, CreateReleasesEarlierPixelsFirst)
{
    CountingBuffer image;
    ASSERT_TRUE(image.Create(4, 4, 24));
    ASSERT_TRUE(image.Create(2, 1, 8));
    // Two, not one: Create calls Free even when the buffer is still empty.
    EXPECT_EQ(image.frees, 2);
    EXPECT_EQ(image.size, 2u);
    // A refused Create does not keep the earlier 2x1 image: its pixels and depth are cleared.
    EXPECT_FALSE(image.Create(0, 1, 8));
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.bitsPerPixel, 0u);
}

TEST(ImageBufferTest, FreeOnEmptyBufferKeepsFields)
{
    ImageBuffer image;
    image.width = 7;
    image.rowBytes = 21;
    image.Free();
    EXPECT_EQ(image.width, 7);
    EXPECT_EQ(image.rowBytes, 21u);
    EXPECT_EQ(image.pixels, nullptr);
}

// Geometries whose byte count does not fit, negative sides and bit counts no
// pixel has: each is refused, and leaves the buffer as empty as it was made,
// even after an earlier picture.
TEST(ImageBufferTest, GeometryThatCannotBeHeldIsRefusedAndLeavesNothing)
{
    const struct {
        int32_t w, h;
        uint32_t bpp;
    } cases[] = {{65536, 65536, 8}, {0x7FFFFFFF, 2, 8}, {0x40000000, 1, 32}, {30000, 30000, 24},
                 {70000, 70000, 24}, {-1, 1, 8}, {1, -1, 8}, {100, 100, 0xFFFFFFFF}, {100, 100, 65}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + std::to_string(c.bpp));
        ImageBuffer image;
        ASSERT_TRUE(image.Create(2, 2, 24));
        EXPECT_FALSE(image.Create(c.w, c.h, c.bpp));
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_EQ(image.bitsPerPixel, 0u);
        EXPECT_EQ(image.rowBytes, 0u);
        EXPECT_EQ(image.size, 0u);
    }
}

} // namespace
