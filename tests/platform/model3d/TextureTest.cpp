// The skin picture as the 3D model keeps it: a JPEG compressed to BC1 blocks, decoded for the
// screen; anything that is not a reasonable JPEG leaves the texture without a picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/model3d/Texture2D.h"

namespace cr {
namespace {

// A smooth two-way gradient, as JPEG bytes, and the pixels the JPEG decodes to.
struct JpegFixture {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> rgba;
};

JpegFixture GradientJpeg(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            row[x * 4 + 0] = static_cast<std::uint8_t>(40 + 180 * x / std::max(1, width - 1));
            row[x * 4 + 1] = static_cast<std::uint8_t>(200 - 150 * y / std::max(1, height - 1));
            row[x * 4 + 2] = 90;
            row[x * 4 + 3] = 255;
        }
    }
    const auto file = std::filesystem::temp_directory_path() /
                      ("caseroll_texture_" + std::to_string(::getpid()) + ".jpg");
    EXPECT_EQ(IMG_SaveJPG(surface, file.string().c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    std::ifstream in(file, std::ios::binary);
    JpegFixture out;
    out.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    SDL_Surface* decoded =
        IMG_Load_RW(SDL_RWFromConstMem(out.bytes.data(), static_cast<int>(out.bytes.size())), 1);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        out.rgba.insert(out.rgba.end(), row, row + width * 4);
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(decoded);
    return out;
}

TEST(TextureTest, AJpegIsKeptAsBc1BlocksAtItsOwnSizeAndDecodesCloseToThePicture) {
    // Not a multiple of four either way: the edge blocks are partly empty.
    const JpegFixture jpeg = GradientJpeg(70, 38);
    Texture2D texture(1024, 1024, TextureFormat::DXT1, false);
    EXPECT_EQ(texture.data().size(), 256u * 256u * 8u) << "a blank of the asked size";
    ASSERT_TRUE(texture.LoadImage(jpeg.bytes));
    EXPECT_TRUE(texture.hasPicture());
    EXPECT_EQ(texture.width(), 70);
    EXPECT_EQ(texture.height(), 38);
    EXPECT_EQ(texture.data().size(), 18u * 10u * 8u) << "8 bytes for each 4 x 4 block";

    const std::vector<std::uint8_t>& shown = texture.Pixels();
    ASSERT_EQ(shown.size(), jpeg.rgba.size());
    // BC1 keeps two 5:6:5 colours and two blends of them per block: on a smooth picture every
    // channel stays within 12 levels of the JPEG, and on average within 4.
    double sum = 0;
    int worst = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i % 4 == 3) continue;
        const int error = std::abs(int{shown[i]} - int{jpeg.rgba[i]});
        worst = std::max(worst, error);
        sum += error;
    }
    EXPECT_LE(worst, 12);
    EXPECT_LE(sum / (shown.size() * 3 / 4), 4.0);
}

// The frame header of a baseline JPEG of that size, and no picture after it.
std::vector<std::uint8_t> HeaderOnly(int width, int height) {
    return {0xFF,
            0xD8,
            0xFF,
            0xC0,
            0x00,
            0x11,
            0x08,
            static_cast<std::uint8_t>(height >> 8),
            static_cast<std::uint8_t>(height & 0xFF),
            static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(width & 0xFF),
            0x03,
            0x01,
            0x22,
            0x00,
            0x02,
            0x11,
            0x01,
            0x03,
            0x11,
            0x01,
            0xFF,
            0xD9};
}

TEST(TextureTest, WhatIsNotAReasonableJpegLeavesTheTextureBlank) {
    const JpegFixture jpeg = GradientJpeg(32, 32);
    const std::vector<std::uint8_t> halfJpeg(
        jpeg.bytes.begin(),
        jpeg.bytes.begin() + static_cast<std::ptrdiff_t>(jpeg.bytes.size() / 2));
    const std::string html = "<html><body>404 Not Found</body></html>";
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"an error page", {html.begin(), html.end()}},
        {"a PNG", png},
        {"the first half of a JPEG", halfJpeg},
        {"a JPEG wider than 4096", HeaderOnly(4097, 16)},
        {"a JPEG taller than 4096", HeaderOnly(16, 4097)},
        {"a JPEG of no size", HeaderOnly(0, 0)},
        {"a frame header and nothing else", HeaderOnly(64, 64)},
    };
    for (const auto& c : cases) {
        Texture2D texture(1024, 1024, TextureFormat::DXT1, false);
        EXPECT_FALSE(texture.LoadImage(c.bytes)) << c.what;
        EXPECT_FALSE(texture.hasPicture()) << c.what;
        EXPECT_EQ(texture.width(), 1024) << c.what;
        EXPECT_EQ(texture.data().size(), 256u * 256u * 8u) << c.what;
    }
}

TEST(TextureTest, TheSizeIsReadFromTheHeaderBeforeAnythingIsDecoded) {
    int width = 0, height = 0;
    ASSERT_TRUE(JpegSize(HeaderOnly(60000, 5000), width, height));
    EXPECT_EQ(width, 60000);
    EXPECT_EQ(height, 5000);
    const JpegFixture jpeg = GradientJpeg(70, 38);
    ASSERT_TRUE(JpegSize(jpeg.bytes, width, height));
    EXPECT_EQ(width, 70);
    EXPECT_EQ(height, 38);
}

}  // namespace
}  // namespace cr
