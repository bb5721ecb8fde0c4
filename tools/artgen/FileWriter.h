#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// Replaces the file with bytes. Returns false (and fills error) when it cannot be written.
bool writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                std::string& error);

}  // namespace artgen
