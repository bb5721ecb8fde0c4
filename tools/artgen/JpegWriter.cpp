/*
 * Compresses a picture to JPEG in memory through libturbojpeg, and can pass the bytes on to the
 * file writer. Failure shows as an empty result, with the reason in error.
 */
#include "JpegWriter.h"

#include <turbojpeg.h>

#include "FileWriter.h"
#include "Image.h"

namespace artgen {

std::vector<std::uint8_t> encodeJpeg(const Image& image, int quality, std::string& error) {
    const std::vector<std::uint8_t> rgba = image.toRgba8();
    tjhandle handle = tjInitCompress();
    if (!handle) {
        error = "cannot start the JPEG encoder";
        return {};
    }
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> bytes;
    // Pitch 0 means tightly packed rows, and RGBX makes the encoder skip the fourth byte.
    if (tjCompress2(handle, rgba.data(), image.width(), 0, image.height(), TJPF_RGBX, &out, &size,
                    TJSAMP_420, quality, TJFLAG_ACCURATEDCT) == 0) {
        bytes.assign(out, out + size);
    } else {
        error = tjGetErrorStr2(handle);
    }
    // The library allocated this buffer, so its own function must release it.
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

bool writeJpeg(const std::filesystem::path& path, const Image& image, std::string& error) {
    const std::vector<std::uint8_t> bytes = encodeJpeg(image, 90, error);
    return !bytes.empty() && writeBytes(path, bytes, error);
}

}  // namespace artgen
