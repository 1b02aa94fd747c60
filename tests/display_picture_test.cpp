/*
 * Checks how InitBlankPicture and LoadPicture set the shared picture state: g_width, g_height,
 * g_bmi and g_pixels. Bitmaps are written to temporary files and loaded, then the globals are
 * compared with the pattern or colour the files were made from. Messages for the user land in
 * g_told through the TellUser defined here. Both the picture state and g_told outlive a test, so
 * the fixture resets them before the next one.
 */
#include "display_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_writer.h"
#include "fixture_name.h"
#include "test_files.h"

namespace {

struct Told {
    std::string text, caption;
};
std::vector<Told> g_told;

} // namespace

// Linked in place of the program's message box: records what the user is told.
void TellUser(const char* text, const char* caption)
{
    // This function stands outside the unnamed namespace so that the loader's call can link to it.
    g_told.push_back({text, caption});
}

namespace {

class DisplayPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_told.clear();
        InitBlankPicture();
    }
};

void ExpectFixedHeader()
{
    EXPECT_EQ(g_bmi.biSize, 40u);
    EXPECT_EQ(g_bmi.biPlanes, 1);
    EXPECT_EQ(g_bmi.biBitCount, 32);
    EXPECT_EQ(g_bmi.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(g_bmi.biSizeImage, 0u);
    EXPECT_EQ(g_bmi.biXPelsPerMeter, 1);
    EXPECT_EQ(g_bmi.biYPelsPerMeter, 1);
    EXPECT_EQ(g_bmi.biClrUsed, 0u);
    EXPECT_EQ(g_bmi.biClrImportant, 0u);
}

// A failed ASSERT in here leaves only this helper; the calling test goes on.
void ExpectBlankPicture()
{
    ASSERT_EQ(g_width, 100);
    ASSERT_EQ(g_height, 100);
    EXPECT_EQ(g_bmi.biWidth, 100);
    // Negative: the blank picture is described top row first, unlike a loaded one.
    EXPECT_EQ(g_bmi.biHeight, -100);
    ExpectFixedHeader();
    ASSERT_NE(g_pixels, nullptr);
    // 100 x 100 pixels of 4 bytes. The fourth byte is 0xFF here too, while a loaded picture has 0
    // there.
    for (int i = 0; i < 40000; ++i)
        ASSERT_EQ(g_pixels[i], 0xFF) << i;
}

TEST_F(DisplayPictureTest, BlankPictureIsAllWhite)
{
    ExpectBlankPicture();
}

TEST_F(DisplayPictureTest, PicturesLoadWithWarningsForOtherBitCounts)
{
    const struct {
        uint16_t bits;
        bool warned;
    } cases[] = {{24, false}, {32, true}, {8, true}};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        // SetUp runs once for the whole test, so the case before must be cleared here; otherwise
        // the 8-bit case would find two messages.
        g_told.clear();
        BmpLayout layout;
        layout.width = 3;
        layout.height = 2;
        layout.bitCount = c.bits;
        TempFile file(FixtureName(index++));
        ASSERT_TRUE(file.Write(MakeBmp(layout)));
        ASSERT_TRUE(LoadPicture(file.path()));
        if (c.warned) {
            ASSERT_EQ(g_told.size(), 1u);
            EXPECT_EQ(g_told[0].text, "Image not 24bpp BMP");
            EXPECT_EQ(g_told[0].caption, file.path());
        } else {
            EXPECT_TRUE(g_told.empty());
        }
        ASSERT_EQ(g_width, 3);
        ASSERT_EQ(g_height, 2);
        EXPECT_EQ(g_bmi.biWidth, 3);
        EXPECT_EQ(g_bmi.biHeight, 2); // bottom row first
        ExpectFixedHeader();
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const Rgba p = PatternPixel(x, y);
                // Rows follow each other without padding and y counts from the bottom: pixel (2,
                // 1) starts at byte 4 * (1 * 3 + 2) = 20.
                const uint8_t* d = g_pixels + 4 * (y * 3 + x);
                if (c.bits == 8) {
                    EXPECT_EQ(d[0], p.r);
                    EXPECT_EQ(d[1], p.r);
                    EXPECT_EQ(d[2], p.r);
                } else {
                    EXPECT_EQ(d[0], p.b);
                    EXPECT_EQ(d[1], p.g);
                    EXPECT_EQ(d[2], p.r);
                }
                EXPECT_EQ(d[3], 0);
            }
        }
    }
}

Rgba White(int, int)
{
    return {0xFF, 0xFF, 0xFF, 0xFF};
}

TEST_F(DisplayPictureTest, OnePixelWhitePicture)
{
    BmpLayout layout;
    TempFile file(FixtureName());
    ASSERT_TRUE(file.Write(MakeBmp(layout, White)));
    ASSERT_TRUE(LoadPicture(file.path()));
    EXPECT_EQ(g_width, 1);
    EXPECT_EQ(g_height, 1);
    EXPECT_EQ(g_bmi.biWidth, 1);
    EXPECT_EQ(g_bmi.biHeight, 1);
    EXPECT_EQ(std::vector<uint8_t>(g_pixels, g_pixels + 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0}));
}

TEST_F(DisplayPictureTest, FailedLoadTellsUserAndKeepsPicture)
{
    ASSERT_FALSE(LoadPicture("missing picture.bmp"));
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_EQ(g_told[0].text, "File specified cannot be loaded");
    EXPECT_EQ(g_told[0].caption, "missing picture.bmp");
    // Nothing has been loaded since SetUp, so the picture to keep is the blank one.
    ExpectBlankPicture();

    BmpLayout layout;
    layout.width = 2;
    layout.height = 2;
    TempFile good(FixtureName(0));
    ASSERT_TRUE(good.Write(MakeBmp(layout)));
    ASSERT_TRUE(LoadPicture(good.path()));
    // The cut file has the same 2 x 2 size, so width and height alone would not show that it was
    // installed; the pointer does.
    uint8_t* const installed = g_pixels;
    layout.cutLastRowBy = 1;
    TempFile bad(FixtureName(1));
    ASSERT_TRUE(bad.Write(MakeBmp(layout)));
    EXPECT_FALSE(LoadPicture(bad.path()));
    EXPECT_EQ(g_pixels, installed);
    EXPECT_EQ(g_width, 2);
    EXPECT_EQ(g_bmi.biHeight, 2);
}

TEST_F(DisplayPictureTest, SecondLoadReplacesTheFirst)
{
    BmpLayout first;
    first.width = 4;
    first.height = 3;
    BmpLayout second;
    second.width = 2;
    second.height = -5;
    TempFile a(FixtureName(0));
    ASSERT_TRUE(a.Write(MakeBmp(first)));
    TempFile b(FixtureName(1));
    ASSERT_TRUE(b.Write(MakeBmp(second)));
    ASSERT_TRUE(LoadPicture(a.path()));
    ASSERT_TRUE(LoadPicture(b.path()));
    EXPECT_EQ(g_width, 2);
    EXPECT_EQ(g_height, 5);
    EXPECT_EQ(g_bmi.biWidth, 2);
    EXPECT_EQ(g_bmi.biHeight, 5);
    const Rgba top = PatternPixel(1, 4);
    // The negative height stores the file's top row first, yet the loaded block is bottom row
    // first with height 5. Pixel (1, 4) is therefore the last of ten, at byte 36 of 40.
    const uint8_t* d = g_pixels + 4 * (4 * 2 + 1);
    EXPECT_EQ(d[0], top.b);
    EXPECT_EQ(d[2], top.r);
}

} // namespace
