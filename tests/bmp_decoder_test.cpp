/*
 * Tests LoadBmp on files that MakeBmp builds from a BmpLayout and TempFile puts on disk. Files
 * that should load carry PatternPixel's colours, and ExpectPattern recomputes these to check
 * geometry and pixels, so no reference pictures are needed. Files that should be refused are
 * loaded into an image already filled, which must keep its buffer and contents. The remaining
 * tests cover a missing file, a null image and a second load into the same image.
 */
#include "bmp_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bmp_writer.h"
#include "fixture_name.h"
#include "test_files.h"

namespace {

// Every pixel of `image` holds PatternPixel in red, green, blue (and the
// fourth byte) order, image row 0 being the picture's bottom row.
void ExpectPattern(const ImageBuffer& image, int32_t width, int32_t rows, uint16_t bitCount)
{
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its next
    // case. Checking the pointer and geometry first keeps the loops below from reading through a
    // null or wrongly sized buffer.
    ASSERT_NE(image.pixels, nullptr);
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, rows);
    ASSERT_EQ(image.bitsPerPixel, bitCount);
    const uint32_t pixelBytes = bitCount / 8u;
    // Rows in memory are packed, without the file's padding: 3 pixels of 24 bits take 9 bytes here
    // but 12 in the file.
    ASSERT_EQ(image.rowBytes, pixelBytes * static_cast<uint32_t>(width));
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba want = PatternPixel(x, y);
            const uint8_t* got =
                image.pixels + static_cast<uint32_t>(y) * image.rowBytes + static_cast<uint32_t>(x) * pixelBytes;
            ASSERT_EQ(got[0], want.r) << "x " << x << " y " << y;
            // MakeBmp stores only the red byte for 8-bit pixels, so there is nothing more to
            // compare.
            if (pixelBytes == 1)
                continue;
            ASSERT_EQ(got[1], want.g) << "x " << x << " y " << y;
            ASSERT_EQ(got[2], want.b) << "x " << x << " y " << y;
            if (pixelBytes == 4) {
                ASSERT_EQ(got[3], want.a) << "x " << x << " y " << y;
            }
        }
    }
}

TEST(LoadBmpTest, EveryPaddingRemainderAndRowOrderLoads)
{
    int index = 0;
    const uint16_t bitCounts[] = {8, 24, 32};
    // 1 to 4: every padding remainder; 37 and 48: rows through the word and
    // 16-pixel loops, with and without a remainder after them.
    const int32_t widths[] = {1, 2, 3, 4, 37, 48};
    for (uint16_t bits : bitCounts) {
        for (int32_t width : widths) {
            // Height -3 makes MakeBmp write the top row first. The expected image is the same as
            // for 3, bottom row first, so the loader has to turn the rows round.
            for (int32_t height : {1, 3, -3}) {
                TempFile file(FixtureName(index++));
                ASSERT_TRUE(file.Write(MakeBmp(SizedLayout(width, height, bits))));
                ImageBuffer image;
                SCOPED_TRACE(testing::Message() << width << "x" << height << "@" << bits);
                ASSERT_TRUE(LoadBmp(file.path(), &image));
                ExpectPattern(image, width, height < 0 ? -height : height, bits);
            }
        }
    }
}

TEST(LoadBmpTest, LongerHeadersAndOffsetRowsLoadTheSame)
{
    // The first three cases leave offBits at -1, so the rows follow header and palette directly,
    // at 14 + 40 + 1024 = 1078 for the palette case. The last sets 200 while the headers end at
    // 54, which puts 146 gap bytes in between; a loader that ignored the offset would read those
    // as pixels.
    const struct {
        const char* what;
        uint32_t infoSize;
        uint32_t paletteBytes;
        int64_t offBits;
        uint16_t bits;
    } cases[] = {
        {"108-byte header", 108, 0, -1, 24},
        {"124-byte header", 124, 0, -1, 32},
        {"8-bit with a palette, which is skipped", 40, 1024, -1, 8},
        {"gap before the rows", 40, 0, 200, 24},
    };
    int index = 0;
    for (const auto& c : cases) {
        BmpLayout layout = SizedLayout(3, 2, c.bits);
        layout.infoSize = c.infoSize;
        layout.paletteBytes = c.paletteBytes;
        layout.offBits = c.offBits;
        // TempFile builds its path from this name, so the running index keeps the cases apart.
        TempFile file(FixtureName(index++));
        ASSERT_TRUE(file.Write(MakeBmp(layout)));
        ImageBuffer image;
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadBmp(file.path(), &image));
        ExpectPattern(image, 3, 2, c.bits);
    }
}

// Pixel bytes behind the headers of the geometries whose sizes wrap: more
// than any wrapped size comes to.
constexpr uint32_t kWrappedRowsBytes = 4096;

std::vector<uint8_t> HeaderOnly(size_t length)
{
    // The uncut file is 54 header bytes and two rows of 8, 70 in all. Cutting it leaves the header
    // fields alone, so at 54 bytes it still declares two rows that are not there.
    std::vector<uint8_t> bytes = MakeBmp(SizedLayout(2, 2));
    bytes.resize(length);
    return bytes;
}

TEST(LoadBmpTest, BadFilesAreRefusedAndLeaveTheImageUntouched)
{
    struct Case {
        const char* what;
        BmpLayout layout;
        std::vector<uint8_t> bytes; // used instead of layout when not empty
    };
    // Each change starts from a loadable 3x2 picture of 24 bits, so a refusal comes from the
    // fields the case sets.
    auto changed = [](auto change) {
        BmpLayout s = SizedLayout(3, 2);
        change(s);
        return s;
    };
    // The intact 3x2 file has 78 bytes. Cutting one byte removes only padding, as a row is 9 pixel
    // bytes and 3 of padding, and must still be refused. Offset 5000 is filled with gap bytes, so
    // that file ends just where its rows should begin. Of the wrapping sizes, 0x40000000 x 4 is
    // 2^32 and wraps to 0; 0x55555556 x 3 wraps to 2, a stride of 4; 0x20000000 x 2 pixels reach
    // 2^32 at four bytes each.
    const Case cases[] = {
        {"MB instead of BM", changed([](BmpLayout& s) { s.type0 = 'M'; s.type1 = 'B'; }), {}},
        {"shorter than the file header", {}, HeaderOnly(13)},
        {"ends inside the info header", {}, HeaderOnly(14 + 39)},
        {"no rows at all", {}, HeaderOnly(54)},
        {"zero width", changed([](BmpLayout& s) { s.width = 0; }), {}},
        {"negative width", changed([](BmpLayout& s) { s.width = -3; }), {}},
        {"zero height", changed([](BmpLayout& s) { s.height = 0; }), {}},
        {"run-length compression", changed([](BmpLayout& s) { s.compression = 1; }), {}},
        {"colour masks", changed([](BmpLayout& s) { s.bitCount = 32; s.compression = 3; }), {}},
        {"1-bit", changed([](BmpLayout& s) { s.bitCount = 1; }), {}},
        {"4-bit", changed([](BmpLayout& s) { s.bitCount = 4; }), {}},
        {"16-bit", changed([](BmpLayout& s) { s.bitCount = 16; }), {}},
        {"last row cut short", changed([](BmpLayout& s) { s.cutLastRowBy = 1; }), {}},
        {"a row missing", changed([](BmpLayout& s) { s.rowsWritten = 1; }), {}},
        {"rows start past the end", changed([](BmpLayout& s) { s.offBits = 5000; s.rowsWritten = 0; }), {}},
        {"offset of 2^31", changed([](BmpLayout& s) { s.offBits = 0x80000000LL; }), {}},
        {"offset of 2^32 - 1", changed([](BmpLayout& s) { s.offBits = 0xFFFFFFFFLL; }), {}},
        {"height -2^31", changed([](BmpLayout& s) { s.height = INT32_MIN; s.rowsWritten = 1; }), {}},
        // Geometries whose byte counts wrap in 32 bits: stride x rows, row
        // bytes x rows, and the display size. The file holds more than the
        // wrapped size, so only the size check keeps its rows out of a block
        // too small for them.
        {"stride x rows wraps to a small value", changed([](BmpLayout& s) { s.width = 0x40000000; s.height = 4; s.bitCount = 8; s.rowsWritten = 0; s.trailingBytes = kWrappedRowsBytes; }), {}},
        {"24-bit stride wraps", changed([](BmpLayout& s) { s.width = 0x55555556; s.height = 1; s.rowsWritten = 0; s.trailingBytes = kWrappedRowsBytes; }), {}},
        {"display size wraps", changed([](BmpLayout& s) { s.width = 0x20000000; s.height = 2; s.bitCount = 8; s.rowsWritten = 0; s.trailingBytes = kWrappedRowsBytes; }), {}},
        // Sizes that fit but far exceed the file: refused before the block is
        // reserved (the host tests' sanitizer fails any allocation that large).
        {"gigabytes declared in a tiny file", changed([](BmpLayout& s) { s.width = 20000; s.height = 20000; s.bitCount = 8; s.rowsWritten = 1; }), {}},
        {"top-down gigabytes declared", changed([](BmpLayout& s) { s.width = 16000; s.height = -16000; s.rowsWritten = 1; }), {}},
        {"huge top-down height", changed([](BmpLayout& s) { s.width = 1; s.height = -0x7FFFFFFF; s.rowsWritten = 2; }), {}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFile file(FixtureName(index++));
        ASSERT_TRUE(file.Write(c.bytes.empty() ? MakeBmp(c.layout) : c.bytes));
        ImageBuffer image;
        // The image starts with a picture of its own, so that any change made by a failed load can
        // be seen: two packed rows of 6 bytes, 12 in all.
        ASSERT_TRUE(image.Create(2, 2, 24));
        uint8_t* const before = image.pixels;
        std::memset(image.pixels, 0x42, image.size);
        EXPECT_FALSE(LoadBmp(file.path(), &image));
        // The same pointer shows that the old block was not replaced, and the last byte, still
        // 0x42, that nothing was written over it there.
        EXPECT_EQ(image.pixels, before);
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.size, 12u);
        EXPECT_EQ(image.pixels[11], 0x42);
    }
}

TEST(LoadBmpTest, MissingFileOrImageFails)
{
    ImageBuffer image;
    EXPECT_FALSE(LoadBmp("no such file.bmp", &image));
    TempFile file(FixtureName());
    // A valid 1x1 file, so the null image is the only reason left for the second call to fail.
    ASSERT_TRUE(file.Write(MakeBmp(BmpLayout())));
    EXPECT_FALSE(LoadBmp(file.path(), nullptr));
}

TEST(LoadBmpTest, LoadingAgainReplacesThePicture)
{
    TempFile first(FixtureName(0));
    ASSERT_TRUE(first.Write(MakeBmp(SizedLayout(4, 4))));
    TempFile second(FixtureName(1));
    // Smaller and of another depth than the first: rowBytes has to go from 12 to 4, so any
    // geometry kept from the first load fails in ExpectPattern.
    ASSERT_TRUE(second.Write(MakeBmp(SizedLayout(1, 2, 32))));
    ImageBuffer image;
    ASSERT_TRUE(LoadBmp(first.path(), &image));
    ASSERT_TRUE(LoadBmp(second.path(), &image));
    ExpectPattern(image, 1, 2, 32);
}

} // namespace
