#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Strict readers for what the generator writes, so the tests judge the files themselves.
namespace artgen::test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight RGBA, rows top to bottom
};

// Decodes an 8-bit RGBA PNG, checking the signature, every chunk's CRC and the image data's
// length; an empty error means it is valid.
Picture readPng(const std::filesystem::path& path, std::string& error);

struct Sound {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<float> samples;  // -1..1
};

// Reads a PCM WAV file; an empty error means the header and data agree.
Sound readWav(const std::filesystem::path& path, std::string& error);

}  // namespace artgen::test
