#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

class Image;

// Baseline JPEG of the picture's colours (alpha dropped), through libturbojpeg.
std::vector<std::uint8_t> encodeJpeg(const Image& image, int quality, std::string& error);
bool writeJpeg(const std::filesystem::path& path, const Image& image, std::string& error);

}  // namespace artgen
