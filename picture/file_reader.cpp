#include "file_reader.h"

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
    atEnd = false;
    return true;
}

void FileReader::Close()
{
    if (!stream)
        return;
    std::fclose(stream);
    stream = nullptr;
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
