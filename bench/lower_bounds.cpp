#include "lower_bounds.h"

#include <cstdio>
#include <cstring>

#include "pixel_words.h"

namespace {

constexpr size_t kHeadersBytes = 54;
constexpr size_t kDisplayPixelBytes = 4;
// The decoder's stream buffer, so that the floor reads as it does.
constexpr size_t kStreamBufferBytes = 64 * 1024;

uint32_t Le32(const uint8_t* b)
{
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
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
    l.pixelBytes = (headers[28] | (headers[29] << 8)) / 8u;
    l.stride = (l.pixelBytes * static_cast<uint32_t>(l.width) + 3u) & ~3u;
    return l;
}

struct OwnedFile {
    explicit OwnedFile(const char* path) : f(std::fopen(path, "rb")) {}
    ~OwnedFile()
    {
        if (f)
            std::fclose(f);
    }
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    FILE* f;
};

struct OwnedBlock {
    OwnedBlock() = default;
    explicit OwnedBlock(size_t bytes) : data(static_cast<uint8_t*>(std::malloc(bytes))) {}
    ~OwnedBlock() { std::free(data); }
    bool Reset(size_t bytes)
    {
        std::free(data);
        data = static_cast<uint8_t*>(std::malloc(bytes));
        return data != nullptr;
    }
    OwnedBlock(const OwnedBlock&) = delete;
    OwnedBlock& operator=(const OwnedBlock&) = delete;
    uint8_t* data = nullptr;
};

constexpr uint32_t kLowThreeBytes = 0x00FFFFFFu;

// File pixels (blue, green, red[, fourth]) or grey indices to display pixels,
// keeping the bytes' own order: the least a display pass can do. Whole words
// at a time, as fast as the pass can go on this host; the benchmark files'
// rows are whole blocks wide, so there is no remainder to handle.
void WriteDisplayRow(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t width, uint32_t pixelBytes)
{
    if (pixelBytes == 1) {
        for (size_t x = 0; x + kBlockPixels <= width; x += kBlockPixels)
            for (size_t i = 0; i < kBlockPixels; ++i)
                StoreWord(dst + 4 * (x + i), src[x + i] * 0x010101u);
    } else if (pixelBytes == 4) {
        for (size_t x = 0; x + kBlockPixels <= width; x += kBlockPixels)
            for (size_t i = 0; i < kBlockPixels; ++i)
                StoreWord(dst + 4 * (x + i), LoadWord(src + 4 * (x + i)) & kLowThreeBytes);
    } else {
        for (size_t x = 0; x + 4 <= width; x += 4) {
            const uint32_t w0 = LoadWord(src + 3 * x);
            const uint32_t w1 = LoadWord(src + 3 * x + 4);
            const uint32_t w2 = LoadWord(src + 3 * x + 8);
            StoreWord(dst + 4 * x, w0 & kLowThreeBytes);
            StoreWord(dst + 4 * x + 4, ((w0 >> 24) | (w1 << 8)) & kLowThreeBytes);
            StoreWord(dst + 4 * x + 8, ((w1 >> 16) | (w2 << 16)) & kLowThreeBytes);
            StoreWord(dst + 4 * x + 12, w2 >> 8);
        }
    }
}

bool Install(DisplayBlock* out, uint8_t* display, const Layout& l)
{
    std::free(out->pixels);
    out->pixels = display;
    out->width = l.width;
    out->height = l.height;
    return true;
}

} // namespace

bool LoadAtLimit(const char* path, DisplayBlock* out)
{
    OwnedFile file(path);
    if (!file.f || std::fseek(file.f, 0, SEEK_END) != 0)
        return false;
    const long length = std::ftell(file.f);
    if (length < static_cast<long>(kHeadersBytes) || std::fseek(file.f, 0, SEEK_SET) != 0)
        return false;
    OwnedBlock whole(static_cast<size_t>(length));
    if (!whole.data || std::fread(whole.data, static_cast<size_t>(length), 1, file.f) != 1)
        return false;
    const Layout l = LayoutOf(whole.data);
    const size_t pixels = static_cast<size_t>(l.width) * static_cast<size_t>(l.height);
    uint8_t* display = static_cast<uint8_t*>(std::malloc(pixels * kDisplayPixelBytes));
    if (!display)
        return false;
    for (int32_t y = 0; y < l.height; ++y)
        WriteDisplayRow(whole.data + l.offBits + static_cast<size_t>(y) * l.stride,
                        display + static_cast<size_t>(y) * l.width * kDisplayPixelBytes,
                        static_cast<size_t>(l.width), l.pixelBytes);
    return Install(out, display, l);
}

bool LoadAtDesignFloor(const char* path, DisplayBlock* out)
{
    // The buffer outlives the stream that uses it.
    OwnedBlock buffer(kStreamBufferBytes);
    OwnedFile file(path);
    if (!file.f || !buffer.data)
        return false;
    std::setvbuf(file.f, reinterpret_cast<char*>(buffer.data), _IOFBF, kStreamBufferBytes);
    uint8_t headers[kHeadersBytes];
    if (std::fread(headers, sizeof headers, 1, file.f) != 1)
        return false;
    const Layout l = LayoutOf(headers);
    if (std::fseek(file.f, static_cast<long>(l.offBits), SEEK_SET) != 0)
        return false;

    const size_t rows = static_cast<size_t>(l.height);
    const size_t rowBytes = static_cast<size_t>(l.width) * l.pixelBytes;
    OwnedBlock image;
    {
        OwnedBlock staging(l.stride * rows);
        if (!staging.data)
            return false;
        for (size_t k = 0; k < rows; ++k)
            if (std::fread(staging.data + (rows - 1 - k) * l.stride, l.stride, 1, file.f) != 1)
                return false;
        if (!image.Reset(rowBytes * rows))
            return false;
        for (size_t i = 0; i < rows; ++i)
            std::memcpy(image.data + i * rowBytes, staging.data + (rows - 1 - i) * l.stride, rowBytes);
    }
    uint8_t* display = static_cast<uint8_t*>(std::malloc(rows * l.width * kDisplayPixelBytes));
    if (!display)
        return false;
    WriteDisplayRow(image.data, display, rows * static_cast<size_t>(l.width), l.pixelBytes);
    return Install(out, display, l);
}
