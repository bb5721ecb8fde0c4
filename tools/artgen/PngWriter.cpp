/*
 * Encodes a picture as a complete PNG in memory, then hands the bytes to the file writer. writePng
 * filters the rows, compresses them with zlib and wraps the result in chunks behind the file
 * signature. Compression comes before any writing, so its failure leaves the target path
 * untouched.
 */
#include "PngWriter.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FileWriter.h"
#include "Image.h"

namespace artgen {
namespace {

// PNG stores numbers with the most significant byte first: 300 becomes 0, 0, 1, 44.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted after
    // the length is in place.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    putU32(out, static_cast<std::uint32_t>(crc));
}

// Each row with the Sub filter: transparent margins and smooth fills then compress well.
std::vector<std::uint8_t> filteredRows(const std::vector<std::uint8_t>& rgba, int width,
                                       int height) {
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> rows;
    rows.reserve((stride + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + stride * static_cast<size_t>(y);
        // Every row opens with its filter type, and 1 is Sub; this is the extra byte in the
        // reserve above.
        rows.push_back(1);
        for (size_t i = 0; i < stride; ++i) {
            // Four bytes back is the same channel of the previous pixel; the first pixel has none
            // and subtracts 0.
            const std::uint8_t left = i >= 4 ? row[i - 4] : 0;
            // The difference wraps modulo 256, which the decoder undoes by adding: 10 - 250 is
            // stored as 16.
            rows.push_back(static_cast<std::uint8_t>(row[i] - left));
        }
    }
    return rows;
}

}  // namespace

bool writePng(const std::filesystem::path& path, const Image& image, std::string& error) {
    const int width = image.width();
    const int height = image.height();
    const std::vector<std::uint8_t> rows = filteredRows(image.toRgba8(), width, height);

    // Starts as the worst-case capacity; compress2 then overwrites it with the size really used,
    // to which the buffer is trimmed.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 6) !=
        Z_OK) {
        error = "compression failed for " + path.string();
        return false;
    }
    packed.resize(packedSize);

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});

    return writeBytes(path, file, error);
}

}  // namespace artgen
