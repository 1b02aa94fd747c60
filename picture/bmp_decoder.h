#pragma once

// The program's only reader of outside data: BMP files read through a
// scope-bound file reader.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "image_buffer.h"
#include "owned.h"

// The size of the reader's stream buffer. Big enough that a large picture
// takes a few hundred reads, not thousands (each is a system call, and a dear
// one under Wine), small enough to stay out of the way of the picture's own
// blocks.
constexpr size_t kStreamBufferBytes = 64 * 1024;

// A scope-bound binary reader over a standard I/O stream.
class FileReader {
public:
    FileReader() = default;
    // Closes the file. The owned buffer below already makes the reader one
    // that cannot be copied.
    ~FileReader();

    bool Open(const char* path, const char* mode);
    void Close();
    // Reads exactly `count` bytes as one item; a short read sets atEnd from
    // the stream's end-of-file indicator.
    bool Read(void* destination, uint32_t count);
    bool Seek(int32_t offset);
    // The file's length in bytes; the position is kept.
    bool Length(int64_t* length);

    FILE* stream = nullptr;
    bool atEnd = true;

private:
    // The stream's buffer, held here rather than left to the runtime: with no
    // buffer of its own glibc ignores the size asked for, and the stream
    // must be closed before its buffer goes.
    OwnedBlock buffer;
};

// The bit counts the decoder takes, 8, 24 and 32: the only ones its images
// have, and so the only ones the display block converts.
inline bool IsDecodedBitCount(uint32_t bitsPerPixel)
{
    return bitsPerPixel == 8 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

// Reads an uncompressed 8-, 24- or 32-bit BMP file into `image`: rows bottom
// row first, pixels red, green, blue (then the fourth byte for 32 bits).
// Reports failure only through its result; the caller tells the user.
bool LoadBmp(const char* path, ImageBuffer* image);
