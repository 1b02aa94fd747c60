#pragma once

// The program's only reader of outside data: BMP files read through a
// scope-bound file reader.

#include <cstdint>
#include <cstdio>

#include "image_buffer.h"
#include "owned.h"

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

// Reads an uncompressed 8-, 24- or 32-bit BMP file into `image`: rows bottom
// row first, pixels red, green, blue (then the fourth byte for 32 bits).
// Reports failure only through its result; the caller tells the user.
bool LoadBmp(const char* path, ImageBuffer* image);
