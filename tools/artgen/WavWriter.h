#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

constexpr int kSampleRate = 44100;

// Writes mono 16-bit PCM; samples are -1..1 and are clipped beyond that. Returns false (and
// fills error) when the file cannot be written.
bool writeWav(const std::filesystem::path& path, const std::vector<float>& samples,
              std::string& error);

}  // namespace artgen
