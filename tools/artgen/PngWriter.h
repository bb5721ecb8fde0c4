#pragma once

#include <filesystem>
#include <string>

namespace artgen {

class Image;

// Writes 8-bit RGBA PNG files. Returns false (and fills error) when the file cannot be written.
bool writePng(const std::filesystem::path& path, const Image& image, std::string& error);

}  // namespace artgen
