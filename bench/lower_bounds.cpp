#include "lower_bounds.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "bmp_decoder.h"
#include "owned.h"
#include "pixel_runs.h"

namespace {

// Gives fclose the void signature; its result is dropped, as the streams here are only read.
void CloseStream(FILE* stream)
{
    std::fclose(stream);
}

// A standard I/O stream from fopen.
using OwnedFile = Owned<FILE, CloseStream>;

constexpr size_t kHeadersBytes = 54;

uint32_t Le16(const uint8_t* b)
{
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8);
}

// Low half first: bytes 36 04 00 00 give 0x0436, which is 1078.
uint32_t Le32(const uint8_t* b)
{
    return Le16(b) | (Le16(b + 2) << 16);
}

struct Layout {
    int32_t width;
    int32_t height;
    uint32_t pixelBytes;
    uint32_t stride;
    uint32_t offBits;
};

Layout LayoutOf(const uint8_t* headers)
{
    Layout l;
    l.offBits = Le32(headers + 10);
    l.width = static_cast<int32_t>(Le32(headers + 18));
    l.height = static_cast<int32_t>(Le32(headers + 22));
    l.pixelBytes = Le16(headers + 28) / 8u;
    // Rows are padded to a multiple of four bytes: 5 pixels of 3 bytes are 15, and (15 + 3) & ~3
    // gives 16.
    l.stride = (l.pixelBytes * static_cast<uint32_t>(l.width) + 3u) & ~3u;
    return l;
}

// File pixels (blue, green, red[, fourth]) or grey indices to display pixels,
// keeping the bytes' own order: the least a display pass can do. The runs
// are made like the decoder's own.
void WriteDisplayRun(const uint8_t* src, uint8_t* dst, size_t count, uint32_t pixelBytes)
{
    switch (pixelBytes) {
    case 1: GreyRunToDisplay(src, dst, count); break;
    case 3: BgrRunToDisplay(src, dst, count); break;
    default: BgrxRunToDisplay(src, dst, count); break;
    }
}

// Called last in both loads, so a failed load leaves out as it was.
bool Install(DisplayBlock* out, OwnedBlock display, const Layout& l)
{
    out->pixels = std::move(display);
    out->width = l.width;
    out->height = l.height;
    return true;
}

} // namespace

bool LoadAtLimit(const char* path, DisplayBlock* out)
{
    const OwnedFile file(std::fopen(path, "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long length = std::ftell(file.get());
    // A failed ftell returns -1, which this comparison also turns away.
    if (length < static_cast<long>(kHeadersBytes) || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    const OwnedBlock whole = AllocateBlock(static_cast<size_t>(length));
    if (!whole || std::fread(whole.get(), static_cast<size_t>(length), 1, file.get()) != 1)
        return false;
    const Layout l = LayoutOf(whole.get());
    const size_t width = static_cast<size_t>(l.width);
    const size_t pixels = width * static_cast<size_t>(l.height);
    OwnedBlock display = AllocateBlock(pixels * kBytesPerDisplayPixel);
    if (!display)
        return false;
    // Source rows advance by the padded stride, display rows by width alone: at 24 bits and width
    // 5, by 16 and 20 bytes.
    for (int32_t y = 0; y < l.height; ++y)
        WriteDisplayRun(whole.get() + l.offBits + static_cast<size_t>(y) * l.stride,
                        display.get() + static_cast<size_t>(y) * width * kBytesPerDisplayPixel, width,
                        l.pixelBytes);
    return Install(out, std::move(display), l);
}

bool LoadAtDesignFloor(const char* path, DisplayBlock* out)
{
    // The buffer outlives the stream that uses it. It is the decoder's size,
    // so that the floor reads as the decoder does.
    const OwnedBlock buffer = AllocateBlock(kStreamBufferBytes);
    const OwnedFile file(std::fopen(path, "rb"));
    if (!file || !buffer)
        return false;
    // Must come before the first read, since a stream takes a new buffer only while untouched.
    std::setvbuf(file.get(), reinterpret_cast<char*>(buffer.get()), _IOFBF, kStreamBufferBytes);
    uint8_t headers[kHeadersBytes];
    if (std::fread(headers, sizeof headers, 1, file.get()) != 1)
        return false;
    const Layout l = LayoutOf(headers);
    if (std::fseek(file.get(), static_cast<long>(l.offBits), SEEK_SET) != 0)
        return false;

    const size_t rows = static_cast<size_t>(l.height);
    const size_t width = static_cast<size_t>(l.width);
    const size_t rowBytes = width * l.pixelBytes;
    OwnedBlock image;
    {
        // Lives only in this scope, so it is freed before the display block is allocated.
        const OwnedBlock staging = AllocateBlock(l.stride * rows);
        if (!staging)
            return false;
        // The file's first row lands in the last slot: of 3 rows, row 0 goes to slot 2.
        for (size_t k = 0; k < rows; ++k)
            if (std::fread(staging.get() + (rows - 1 - k) * l.stride, l.stride, 1, file.get()) != 1)
                return false;
        image = AllocateBlock(rowBytes * rows);
        if (!image)
            return false;
        // Reverses the rows again, back to file order, and leaves the padding behind.
        for (size_t i = 0; i < rows; ++i)
            std::memcpy(image.get() + i * rowBytes, staging.get() + (rows - 1 - i) * l.stride, rowBytes);
    }
    OwnedBlock display = AllocateBlock(rows * width * kBytesPerDisplayPixel);
    if (!display)
        return false;
    // With no padding left between rows, the whole picture is one run.
    WriteDisplayRun(image.get(), display.get(), rows * width, l.pixelBytes);
    return Install(out, std::move(display), l);
}
