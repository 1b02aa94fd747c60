#pragma once

// Files for the tests, the benchmarks and the fuzz target: a whole file
// written or read at once, and TempFile, a file of the caller's in the
// system's temporary folder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

inline long ProcessId()
{
#ifdef _WIN32
    return _getpid();
#else
    return getpid();
#endif
}

// Writes `size` bytes as the whole of the file at `path`; false unless every
// byte reached the file and it closed cleanly.
[[nodiscard]] inline bool WriteWholeFile(const char* path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool whole = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && whole;
}

// The whole of the file at `path` as text; false, with `text` empty, when it
// cannot be opened or read.
[[nodiscard]] inline bool ReadWholeFile(const char* path, std::string* text)
{
    text->clear();
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text->append(buffer, n);
    const bool read = std::ferror(f) == 0;
    std::fclose(f);
    return read;
}

// Named after the process and the caller's name (in TMPDIR, TMP), so that
// processes running side by side never share one; removed when the owner
// goes out of scope.
class TempFile {
public:
    explicit TempFile(const std::string& name)
    {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        if (error)
            folder = ".";
        path_ = (folder / ("brellow_" + std::to_string(ProcessId()) + "_" + name)).string();
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Replaces the file's contents; false when the file could not be written
    // whole, which the caller must treat as its own failure.
    [[nodiscard]] bool Write(const uint8_t* data, size_t size) { return WriteWholeFile(path_.c_str(), data, size); }
    [[nodiscard]] bool Write(const std::vector<uint8_t>& bytes) { return Write(bytes.data(), bytes.size()); }

    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};
