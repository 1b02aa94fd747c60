#pragma once

// Byte-built BMP files for the tests: a picture defined pixel by pixel,
// written in the file's own row order and byte order.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r, g, b, a;
};

// A pattern where every channel of every pixel differs from its neighbours,
// so swapped bytes, rows or columns show. y counts from the bottom row.
inline Rgba PatternPixel(int x, int y)
{
    return {static_cast<uint8_t>(10 + x * 7 + y * 31), static_cast<uint8_t>(100 + x * 13 + y * 3),
            static_cast<uint8_t>(200 + x * 5 + y * 17), static_cast<uint8_t>(x * 11 + y * 19 + 1)};
}

struct BmpLayout {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t infoSize = 40;   // bytes of info header written (40, 108, 124)
    uint32_t paletteBytes = 0; // bytes between the info header and the rows
    int64_t offBits = -1;     // -1: right after header and palette
    int32_t rowsWritten = -1; // -1: every row
    int32_t cutLastRowBy = 0; // bytes missing from the last written row
    char type0 = 'B';
    char type1 = 'M';
};

inline void PutLe(std::vector<uint8_t>& out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

constexpr uint8_t kPaddingByte = 0xEE;

inline std::vector<uint8_t> MakeBmp(const BmpLayout& s, Rgba (*pixel)(int, int) = PatternPixel)
{
    std::vector<uint8_t> out;
    const uint32_t pixelBytes = s.bitCount / 8;
    const uint32_t stride = (pixelBytes * static_cast<uint32_t>(s.width) + 3) & ~3u;
    const uint32_t offBits = s.offBits >= 0 ? static_cast<uint32_t>(s.offBits)
                                            : 14 + s.infoSize + s.paletteBytes;
    out.push_back(static_cast<uint8_t>(s.type0));
    out.push_back(static_cast<uint8_t>(s.type1));
    PutLe(out, 0, 4); // bfSize, unused
    PutLe(out, 0, 4);
    PutLe(out, offBits, 4);
    PutLe(out, s.infoSize, 4);
    PutLe(out, static_cast<uint32_t>(s.width), 4);
    PutLe(out, static_cast<uint32_t>(s.height), 4);
    PutLe(out, 1, 2);
    PutLe(out, s.bitCount, 2);
    PutLe(out, s.compression, 4);
    for (int i = 0; i < 5; ++i)
        PutLe(out, 0, 4);
    while (out.size() < 14 + s.infoSize)
        out.push_back(0x5A); // the rest of a longer info header
    for (uint32_t i = 0; i < s.paletteBytes; ++i)
        out.push_back(static_cast<uint8_t>(255 - i));
    while (out.size() < offBits && s.offBits >= 0 && offBits < (1u << 20))
        out.push_back(0x77);

    const int64_t rows = s.height < 0 ? -static_cast<int64_t>(s.height) : s.height;
    const int64_t written = s.rowsWritten >= 0 ? s.rowsWritten : rows;
    for (int64_t k = 0; k < written && s.width > 0 && s.width < 4096; ++k) {
        // File row k, counted from the bottom of the picture.
        const int y = static_cast<int>(s.height < 0 ? rows - 1 - k : k);
        std::vector<uint8_t> row;
        for (int x = 0; x < s.width; ++x) {
            const Rgba p = pixel(x, y);
            if (pixelBytes == 1) {
                row.push_back(p.r);
            } else {
                row.push_back(p.b);
                row.push_back(p.g);
                row.push_back(p.r);
                if (pixelBytes == 4)
                    row.push_back(p.a);
            }
        }
        while (row.size() < stride)
            row.push_back(kPaddingByte);
        if (k == written - 1)
            row.resize(row.size() - static_cast<size_t>(s.cutLastRowBy));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A file in the working folder that is removed when the test ends.
class TempFile {
public:
    TempFile(const std::string& name, const std::vector<uint8_t>& bytes) : path_("fixture_" + name + ".bmp")
    {
        FILE* f = std::fopen(path_.c_str(), "wb");
        if (f) {
            if (!bytes.empty())
                std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};
