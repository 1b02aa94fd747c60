#include "bmp_decoder.h"

#include <sys/stat.h>

#include <cstring>

#include "pixel_runs.h"

namespace {

// A device, a pipe or a folder may open like a file, but a read from it can
// wait for ever (a serial port, a stalled writer) or never end; only a file
// on disk is a picture. The check reads nothing from the stream.
bool IsRegularFile(FILE* stream)
{
#ifdef _WIN32
    // The runtime's oldest form: the 64-bit ones came with later runtimes.
    // A character device comes back as _S_IFCHR, a pipe as _S_IFIFO.
    struct _stat32 status = {};
    return _fstat32(_fileno(stream), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat status = {};
    return fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode);
#endif
}

} // namespace

FileReader::~FileReader()
{
    Close();
}

bool FileReader::Open(const char* path, const char* mode)
{
    Close();
    stream = std::fopen(path, mode);
    if (!stream)
        return false;
    if (!IsRegularFile(stream)) {
        Close();
        return false;
    }
    // Without the block the stream keeps the runtime's own small buffer.
    buffer = AllocateBlock(kStreamBufferBytes);
    if (buffer)
        std::setvbuf(stream, reinterpret_cast<char*>(buffer.get()), _IOFBF, kStreamBufferBytes);
    atEnd = false;
    return true;
}

void FileReader::Close()
{
    if (!stream)
        return;
    std::fclose(stream);
    stream = nullptr;
    buffer.reset();
    atEnd = true;
}

bool FileReader::Read(void* destination, uint32_t count)
{
    if (!stream)
        return false;
    if (std::fread(destination, count, 1, stream) == 1)
        return true;
    atEnd = std::feof(stream) != 0;
    return false;
}

bool FileReader::Seek(int32_t offset)
{
    if (!stream)
        return false;
    return std::fseek(stream, offset, SEEK_SET) == 0;
}

bool FileReader::Length(int64_t* length)
{
    if (!stream)
        return false;
    const long here = std::ftell(stream);
    if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(stream);
    if (std::fseek(stream, here, SEEK_SET) != 0 || end < 0)
        return false;
    *length = end;
    return true;
}

namespace {

// BMP files are little-endian; fields are read into bytes and assembled so the
// decoder works the same on any host.
struct FileHeader {
    uint8_t type0;
    uint8_t type1;
    uint8_t size[4];
    uint8_t reserved[4];
    uint8_t offBits[4];
};

struct InfoHeader {
    uint8_t size[4];
    uint8_t width[4];
    uint8_t height[4];
    uint8_t planes[2];
    uint8_t bitCount[2];
    uint8_t compression[4];
    uint8_t sizeImage[4];
    uint8_t xPelsPerMeter[4];
    uint8_t yPelsPerMeter[4];
    uint8_t clrUsed[4];
    uint8_t clrImportant[4];
};

constexpr uint32_t kNoCompression = 0;

uint32_t Le32(const uint8_t* b)
{
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint16_t Le16(const uint8_t* b)
{
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int32_t Signed32(uint32_t v)
{
    int32_t s;
    std::memcpy(&s, &v, sizeof s);
    return s;
}

bool ReadFileHeader(FileReader& file, FileHeader* h)
{
    file.Read(&h->type0, 1);
    file.Read(&h->type1, 1);
    file.Read(h->size, 4);
    file.Read(h->reserved, 4);
    file.Read(h->offBits, 4);
    return h->type0 == 'B' && h->type1 == 'M' && !file.atEnd;
}

bool ReadInfoHeader(FileReader& file, InfoHeader* h)
{
    file.Read(h->size, 4);
    file.Read(h->width, 4);
    file.Read(h->height, 4);
    file.Read(h->planes, 2);
    file.Read(h->bitCount, 2);
    file.Read(h->compression, 4);
    file.Read(h->sizeImage, 4);
    file.Read(h->xPelsPerMeter, 4);
    file.Read(h->yPelsPerMeter, 4);
    file.Read(h->clrUsed, 4);
    file.Read(h->clrImportant, 4);
    return !file.atEnd;
}

} // namespace

bool LoadBmp(const char* path, ImageBuffer* image)
{
    if (!image)
        return false;

    // The reader closes the file on every way out, the staging block below is
    // freed likewise: a refusal is a plain return.
    FileReader file;
    if (!file.Open(path, "rb"))
        return false;

    FileHeader fh{};
    if (!ReadFileHeader(file, &fh))
        return false;
    InfoHeader ih{};
    if (!ReadInfoHeader(file, &ih))
        return false;

    const int32_t width = Signed32(Le32(ih.width));
    const int32_t height = Signed32(Le32(ih.height));
    const uint16_t bitCount = Le16(ih.bitCount);
    const uint32_t compression = Le32(ih.compression);
    // INT32_MIN has no positive counterpart, so a top-down file of that
    // height is as impossible as a zero one.
    if (compression != kNoCompression || height == 0 || height == INT32_MIN || width <= 0 ||
        !IsDecodedBitCount(bitCount))
        return false;
    const bool topDown = height < 0;
    const int32_t rows = topDown ? -height : height;
    if (!FitsDisplayBlock(width, rows))
        return false;

    const int32_t offBits = Signed32(Le32(fh.offBits));
    const uint32_t pixelBytes = bitCount / 8u;
    const uint32_t stride = (pixelBytes * static_cast<uint32_t>(width) + 3u) & ~3u;
    const uint32_t stagingSize = stride * static_cast<uint32_t>(rows);

    // Refuse a file too short to hold its rows before reserving room for them.
    int64_t fileLength = 0;
    if (offBits < 0 || !file.Length(&fileLength) || fileLength < offBits ||
        static_cast<uint64_t>(fileLength - offBits) < stagingSize)
        return false;
    if (!file.Seek(offBits))
        return false;

    const OwnedBlock staging = AllocateBlock(stagingSize);
    if (!staging)
        return false;
    // The staging block holds the picture top row first whatever the file's
    // row order, so the image can be filled the same way for both.
    for (int32_t k = 0; k < rows; ++k) {
        const int32_t stagingRow = topDown ? k : rows - 1 - k;
        if (!file.Read(staging.get() + static_cast<size_t>(stagingRow) * stride, stride))
            return false;
    }

    if (!image->Create(width, rows, bitCount))
        return false;
    for (int32_t i = 0; i < rows; ++i) {
        const uint8_t* src = staging.get() + static_cast<size_t>(rows - 1 - i) * stride;
        uint8_t* dst = image->pixels + static_cast<size_t>(i) * image->rowBytes;
        switch (bitCount) {
        case 8: std::memcpy(dst, src, image->rowBytes); break;
        case 24: SwapRedBlue24(src, dst, static_cast<size_t>(width)); break;
        default: SwapRedBlue32(src, dst, static_cast<size_t>(width)); break;
        }
    }
    return true;
}
