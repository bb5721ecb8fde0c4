#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace cr {

enum class TextureFormat { RGBA32, DXT1 };

// A picture for the 3D models. A DXT1 texture keeps its compressed blocks (8 bytes for each
// 4 × 4 pixels) and decodes them once for the software renderer.
class Texture2D {
public:
    // The largest side LoadImage accepts: a bigger picture is refused before it is decoded.
    static constexpr int kMaxSide = 4096;

    // A blank texture of that size; it shows no picture until LoadImage succeeds.
    Texture2D(int width, int height, TextureFormat format, bool mipChain);

    // Replaces the contents with a JPEG at the image's own size, compressed to the texture's
    // format. Anything else (not a JPEG, damaged, larger than kMaxSide) leaves it unchanged
    // and returns false.
    bool LoadImage(std::span<const std::uint8_t> bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool hasPicture() const { return hasPicture_; }
    // The stored data: BC1 blocks, row by row of blocks, or RGBA bytes.
    const std::vector<std::uint8_t>& data() const { return data_; }
    // RGBA bytes, rows top to bottom, as the screen shows the texture.
    const std::vector<std::uint8_t>& Pixels() const;

private:
    int width_;
    int height_;
    TextureFormat format_;
    bool hasPicture_ = false;
    std::vector<std::uint8_t> data_;
    mutable std::vector<std::uint8_t> decoded_;
};

// The size a JPEG's frame header gives, read without decoding; false when the bytes are not a
// JPEG or end before a frame header.
bool JpegSize(std::span<const std::uint8_t> bytes, int& width, int& height);

}  // namespace cr
