/*
 * Decodes PNG and WAV files strictly, so that tests can check the pixels and samples of generated
 * media. Both readers load the whole file, compare its header with the one layout they accept and
 * then unpack the data. On a failure they set the error and return what they have filled so far,
 * so a caller must look at the error first. They do not clear it on success, so it has to be empty
 * when passed in.
 */
#include "MediaFiles.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace artgen::test {
namespace {

// A file that cannot be opened gives an empty list, which the readers then refuse by its size.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t bigEndian(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Starts at the last byte because the lowest comes first in WAV: the two bytes 0x44 0xAC become
// 0xAC44, which is 44100.
std::uint32_t littleEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// Returns whichever neighbour lies nearest to a + b - c. With a 10, b 20 and c 12 the estimate is
// 18, the distances are 8, 2 and 6, and b is chosen. Ties go to a, then b; PNG fixes this order,
// and another one would decode wrong pixels.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes the per-row filters of a 4-byte-per-pixel image.
bool unfilter(const std::vector<std::uint8_t>& raw, Picture& picture) {
    const size_t stride = static_cast<size_t>(picture.width) * 4;
    picture.rgba.assign(stride * static_cast<size_t>(picture.height), 0);
    for (int y = 0; y < picture.height; ++y) {
        // Each packed row has one filter byte before its pixels, so a picture 2 wide takes 9 bytes
        // a row in the input and 8 in the output.
        const std::uint8_t type = raw[static_cast<size_t>(y) * (stride + 1)];
        const std::uint8_t* in = raw.data() + static_cast<size_t>(y) * (stride + 1) + 1;
        std::uint8_t* out = picture.rgba.data() + static_cast<size_t>(y) * stride;
        const std::uint8_t* up = y > 0 ? out - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // The neighbours are bytes already decoded: the same channel one pixel to the left,
            // above, and above left. Outside the picture they count as zero.
            const int a = i >= 4 ? out[i - 4] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= 4 ? up[i - 4] : 0;
            int predicted = 0;
            switch (type) {
                case 0:
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    // The sum is an int, so 200 and 100 give 150 instead of wrapping at 256 before
                    // the halving.
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = paeth(a, b, c);
                    break;
                default:
                    return false;
            }
            // The sum wraps at 256 as the format requires: 250 plus 10 is stored as 4.
            out[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }
    return true;
}

}  // namespace

Picture readPng(const std::filesystem::path& path, std::string& error) {
    Picture picture;
    const std::vector<std::uint8_t> file = readBytes(path);
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) {
        error = "not a PNG";
        return picture;
    }
    std::vector<std::uint8_t> packed;
    bool ended = false;
    for (size_t at = 8; !ended;) {
        // Twelve bytes are the length, type and checksum of a chunk without data. A file lacking
        // its end chunk runs into this check, so the loop always ends.
        if (at + 12 > file.size()) {
            error = "chunk runs past the end";
            return picture;
        }
        const std::uint32_t length = bigEndian(&file[at]);
        if (at + 12 + length > file.size()) {
            error = "chunk runs past the end";
            return picture;
        }
        const std::uint8_t* type = &file[at + 4];
        const std::uint8_t* data = type + 4;
        // The checksum covers the four type bytes and the data, but not the length field.
        if (crc32(0L, type, length + 4) != bigEndian(data + length)) {
            error = "bad CRC";
            return picture;
        }
        if (std::memcmp(type, "IHDR", 4) == 0) {
            picture.width = static_cast<int>(bigEndian(data));
            picture.height = static_cast<int>(bigEndian(data + 4));
            if (length != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0) {
                error = "not 8-bit RGBA without interlace";
                return picture;
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // One compressed stream may be split over several chunks, so the parts are joined in
            // file order before unpacking. Chunks of other kinds are passed over once their
            // checksum holds.
            packed.insert(packed.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        at += 12 + length;
    }
    const size_t expected =
        (static_cast<size_t>(picture.width) * 4 + 1) * static_cast<size_t>(picture.height);
    // The spare byte lets a stream that is one byte too long show up as a wrong size. For 2 by 3
    // pixels 27 bytes are expected and 28 are offered.
    std::vector<std::uint8_t> raw(expected + 1);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (picture.width <= 0 || picture.height <= 0 ||
        uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        rawSize != expected) {
        error = "image data does not match the header";
        return picture;
    }
    if (!unfilter(raw, picture)) error = "unknown row filter";
    return picture;
}

Sound readWav(const std::filesystem::path& path, std::string& error) {
    Sound sound;
    const std::vector<std::uint8_t> file = readBytes(path);
    // The size is tested first, so the fixed offsets up to 44 can be read. A file with extra
    // chunks before its data is refused.
    if (file.size() < 44 || std::memcmp(&file[0], "RIFF", 4) != 0 ||
        std::memcmp(&file[8], "WAVE", 4) != 0 || std::memcmp(&file[12], "fmt ", 4) != 0 ||
        std::memcmp(&file[36], "data", 4) != 0) {
        error = "not a plain RIFF WAVE file";
        return sound;
    }
    // The RIFF size leaves out the first eight bytes of the file, and format 1 means PCM.
    if (littleEndian(&file[4], 4) != file.size() - 8 || littleEndian(&file[20], 2) != 1) {
        error = "bad RIFF size or not PCM";
        return sound;
    }
    sound.channels = static_cast<int>(littleEndian(&file[22], 2));
    sound.rate = static_cast<int>(littleEndian(&file[24], 4));
    sound.bits = static_cast<int>(littleEndian(&file[34], 2));
    const std::uint32_t bytes = littleEndian(&file[40], 4);
    const std::uint32_t blockAlign = littleEndian(&file[32], 2);
    // The fields must agree with each other: mono at 44100 with 16 bits needs a block of 2 bytes
    // and 88200 bytes a second.
    if (sound.bits != 16 || bytes + 44 != file.size() ||
        blockAlign != static_cast<std::uint32_t>(sound.channels * 2) ||
        littleEndian(&file[28], 4) != static_cast<std::uint32_t>(sound.rate) * blockAlign) {
        error = "header and data disagree";
        return sound;
    }
    for (size_t i = 44; i + 1 < file.size(); i += 2) {
        // The cast restores the sign, so 0xFFFF becomes -1. Dividing by 32768 then gives values
        // from -1 to just below 1.
        const auto v = static_cast<std::int16_t>(littleEndian(&file[i], 2));
        sound.samples.push_back(static_cast<float>(v) / 32768.0f);
    }
    return sound;
}

}  // namespace artgen::test
