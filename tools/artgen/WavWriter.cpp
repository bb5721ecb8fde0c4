/*
 * Turns float samples into a 16-bit mono WAV file, built whole in memory and then handed to
 * writeBytes, whose result is returned.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "FileWriter.h"

namespace artgen {
namespace {

// WAV numbers are little-endian, low byte first: 0x1234 becomes 34 12.
void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putU16(out, static_cast<std::uint16_t>(v));
    putU16(out, static_cast<std::uint16_t>(v >> 16));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

bool writeWav(const std::filesystem::path& path, const std::vector<float>& samples,
              std::string& error) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> file;
    file.reserve(44 + dataBytes);
    putTag(file, "RIFF");
    // Counts everything after these first 8 bytes: the remaining 36 of the 44-byte header plus the
    // samples.
    putU32(file, 36 + dataBytes);
    putTag(file, "WAVE");
    putTag(file, "fmt ");
    putU32(file, 16);
    putU16(file, 1);  // PCM
    putU16(file, 1);  // mono
    putU32(file, kSampleRate);
    // Bytes per second, at 2 bytes a sample.
    putU32(file, kSampleRate * 2);
    putU16(file, 2);
    putU16(file, 16);
    putTag(file, "data");
    putU32(file, dataBytes);
    for (const float s : samples) {
        // Clamping first keeps loud samples from wrapping round in 16 bits; -1 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        putU16(file, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }

    return writeBytes(path, file, error);
}

}  // namespace artgen
