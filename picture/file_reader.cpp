#include "file_reader.h"

#include <sys/stat.h>

namespace {

// Big enough that a large picture takes a few hundred reads, not thousands
// (each is a system call, and a dear one under Wine), small enough to stay
// out of the way of the picture's own blocks.
constexpr size_t kStreamBufferBytes = 64 * 1024;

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
