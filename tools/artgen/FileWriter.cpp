/*
 * Writes a whole byte buffer over a file in one go.
 */
#include "FileWriter.h"

#include <fstream>

namespace artgen {

bool writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing flushes the buffer, so this one test covers failures to open, write and flush alike.
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace artgen
