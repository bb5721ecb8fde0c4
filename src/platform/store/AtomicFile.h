#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cr {

// Replaces the whole file safely: a temporary file in the same folder is written and flushed,
// renamed over the old one, and the folder is flushed. A crash at any moment leaves the old file
// or the new one, never a torn one. Returns an error text, or empty on success.
std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                            bool ownerOnly = false);

// Removes the temporary files that writes interrupted by a crash left in `dir`. Only files more
// than a minute old go, so a write in flight elsewhere is never disturbed. Returns how many.
int RemoveInterruptedWrites(const std::filesystem::path& dir);

// The whole file, or nothing if it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Moves a file that could not be read out of the way, to "<name>.damaged-<UTC time>", so that
// nothing overwrites it. Returns the new path, or empty if the move failed.
std::filesystem::path KeepAside(const std::filesystem::path& path);

}  // namespace cr
