#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cr {

// Replaces the whole file safely: a temporary file in the same folder is written and flushed,
// renamed over the old one, and the folder is flushed. A crash at any moment leaves the old file
// or the new one, never a torn one. Returns an error text, or empty on success.
std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                            bool ownerOnly = false);

// Removes a file; an error text, or empty when it is gone (or never was).
std::string RemoveFile(const std::filesystem::path& path);

// The steps of the functions above that can fail on a real device. A test hook set here is
// asked before each step and fails it with the errno it returns (0: go on); it may also end the
// process there, as a crash would. The default hook does nothing.
enum class FileStep { Create, Write, Sync, Rename, Read, Remove };
using FileFaultHook = std::function<int(FileStep, const std::filesystem::path&)>;
void SetFileFaultHook(FileFaultHook hook);

// Removes the temporary files that writes interrupted by a crash left in `dir`. Only files more
// than a minute old go, so a write in flight elsewhere is never disturbed. Returns how many.
int RemoveInterruptedWrites(const std::filesystem::path& dir);

// A whole file as read: its bytes, or whether it is missing or failed to read (with why). A
// failed read is never taken for an empty or damaged file.
struct FileRead {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Missing;
    std::string bytes;
    std::string error;
    bool ok() const { return status == Status::Ok; }
};
FileRead ReadFile(const std::filesystem::path& path);

// The whole file, or nothing if it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Moves a file that could not be read out of the way, to "<name>.damaged-<UTC time>", so that
// nothing overwrites it. Returns the new path, or empty if the move failed.
std::filesystem::path KeepAside(const std::filesystem::path& path);

}  // namespace cr
