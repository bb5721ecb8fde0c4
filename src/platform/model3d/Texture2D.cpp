/*
 * Turns JPEG bytes into texture data and hands it out again as RGBA. LoadImage takes the size from
 * the frame header, checks it against the limit, decodes through SDL_image and stores either the
 * RGBA bytes or squish's DXT1 blocks. The members change only once decoding has succeeded, so a
 * refused picture leaves the old one in place. Pixels serves a cached RGBA copy, which for DXT1 is
 * rebuilt from the blocks on the first call after a load.
 */
#include "platform/model3d/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>
#include <squish.h>

#include <cstring>
#include <memory>

namespace cr {
namespace {

// DXT1 rounds each side up to whole blocks: 6 × 5 pixels take 2 × 2 blocks, 32 bytes, against 120
// as RGBA.
std::size_t StorageSize(int width, int height, TextureFormat format) {
    if (format == TextureFormat::DXT1)
        return static_cast<std::size_t>(
            squish::GetStorageRequirements(width, height, squish::kDxt1));
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// SOFn markers carry the frame size; C4 (huffman tables), C8 and CC (arithmetic) do not.
bool IsFrameHeader(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::vector<std::uint8_t> DecodeRgba(std::span<const std::uint8_t> bytes, int width, int height) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return {};
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> decoded(IMG_LoadJPG_RW(stream),
                                                                     SDL_FreeSurface);
    // IMG_LoadJPG_RW leaves the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(stream);
    if (!decoded || decoded->w != width || decoded->h != height) return {};
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    const auto row = static_cast<std::size_t>(width) * 4;
    // Copied row by row because a surface's pitch may be wider than its pixels.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + row * y,
                    static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
    return pixels;
}

}  // namespace

bool JpegSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) return false;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return false;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length follows
            at += 2;
            continue;
        }
        const std::size_t length = (static_cast<std::size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length < 2) return false;
        if (IsFrameHeader(marker)) {
            // The size ends nine bytes from the marker: marker 2, length 2, precision 1, height 2,
            // width 2.
            if (at + 9 > bytes.size() || length < 7) return false;
            height = (bytes[at + 5] << 8) | bytes[at + 6];
            width = (bytes[at + 7] << 8) | bytes[at + 8];
            return true;
        }
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        at += 2 + length;
    }
    return false;
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool /*mipChain: one level*/)
    : width_(width), height_(height), format_(format), data_(StorageSize(width, height, format)) {}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    int width = 0, height = 0;
    if (!JpegSize(bytes, width, height)) return false;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    std::vector<std::uint8_t> rgba = DecodeRgba(bytes, width, height);
    if (rgba.empty()) return false;
    if (format_ == TextureFormat::DXT1) {
        data_.assign(StorageSize(width, height, format_), 0);
        squish::CompressImage(rgba.data(), width, height, data_.data(),
                              squish::kDxt1 | squish::kColourRangeFit);
        // Emptied so that the next Pixels call decodes the new blocks, not the previous picture.
        decoded_.clear();
    } else {
        data_ = rgba;
        decoded_ = std::move(rgba);
    }
    width_ = width;
    height_ = height;
    hasPicture_ = true;
    return true;
}

// The returned reference, and pointers into it, hold only until the next successful LoadImage.
const std::vector<std::uint8_t>& Texture2D::Pixels() const {
    if (decoded_.empty()) {
        if (format_ == TextureFormat::RGBA32) {
            decoded_ = data_;
        } else {
            decoded_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
            squish::DecompressImage(decoded_.data(), width_, height_, data_.data(), squish::kDxt1);
        }
    }
    return decoded_;
}

}  // namespace cr
