/*
 * Create makes a new directory and records its path, which the destructor later uses to delete the
 * whole tree.
 */
#pragma once

// A fresh folder under the system's temporary directory, removed with all
// its files when the owner goes out of scope.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TempFolder {
public:
    TempFolder() = default;
    ~TempFolder()
    {
        // The path stays empty until Create succeeds, so an owner that made nothing removes
        // nothing.
        if (!path_.empty()) {
            // With an error_code, a failed removal is not thrown out of the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Create()
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            return false;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path candidate =
                base / ("brellow_bench_" + std::to_string(std::rand()) + "_" + std::to_string(attempt));
            // False also means the name already exists, so the next attempt tries another and
            // never adopts someone else's folder.
            if (std::filesystem::create_directory(candidate, error)) {
                path_ = candidate.string();
                return true;
            }
        }
        return false;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
