#pragma once

#include <filesystem>
#include <string>

namespace cr {

// The file an art name stands for ("skins/x" -> <art>/skins/x.png); empty for a name that
// would leave the art folder, so content cannot make the game read files elsewhere.
inline std::filesystem::path ArtPath(const std::filesystem::path& artDir, const std::string& name,
                                     const char* extension) {
    std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    for (auto& part : relative)
        if (part == "..") return {};
    return artDir / (name + extension);
}

}  // namespace cr
