#pragma once

// The one file a fuzzing process writes each input to, in memory-backed
// storage where there is some; unique to the process so parallel workers
// never share it, and removed when the process ends.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <filesystem>

#ifdef _WIN32
#include <process.h>
#define BRELLOW_GETPID _getpid
#else
#include <unistd.h>
#define BRELLOW_GETPID getpid
#endif

class ScratchFile {
public:
    ScratchFile()
    {
        std::error_code error;
        std::filesystem::path folder = "/dev/shm";
        if (!std::filesystem::is_directory(folder, error))
            folder = std::filesystem::temp_directory_path(error);
        if (error)
            folder = ".";
        path_ = (folder / ("brellow_fuzz_" + std::to_string(BRELLOW_GETPID()) + ".bmp")).string();
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool Write(const uint8_t* data, size_t size)
    {
        FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f)
            return false;
        const bool whole = size == 0 || std::fwrite(data, 1, size, f) == size;
        return std::fclose(f) == 0 && whole;
    }

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
