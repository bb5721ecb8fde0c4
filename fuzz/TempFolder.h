#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

// A folder of this process's own under the temporary folder, removed when the process ends.
struct TempFolder {
    explicit TempFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // Empties it for the next input.
    void Renew() const {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }

    std::filesystem::path path;

private:
    static std::filesystem::path Base() {
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }
};
