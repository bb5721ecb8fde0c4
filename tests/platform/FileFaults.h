#pragma once

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/store/AtomicFile.h"

namespace cr::test {

// Counts the stores' file steps from now on and fails the `at`-th one (1-based) with `error`,
// or, with `kill`, ends the process there as a crash would. at = 0 only counts.
class FileFaults {
public:
    explicit FileFaults(int at = 0, bool kill = false, int error = EIO) {
        SetFileFaultHook([this, at, error, kill](FileStep step, const std::filesystem::path&) {
            if (++count_ != at) return 0;
            if (kill) _exit(9);
            failed_ = step;
            return error;
        });
    }
    ~FileFaults() { SetFileFaultHook({}); }
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    int count() const { return count_; }
    const std::optional<FileStep>& failed() const { return failed_; }

private:
    int count_ = 0;
    std::optional<FileStep> failed_;
};

}  // namespace cr::test
