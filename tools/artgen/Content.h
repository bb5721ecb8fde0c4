#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

struct SkinEntry {
    std::string sprite;  // base name inside skins/
    std::string name;    // display name
    int rarity = 1;
    int objectGun = 0;
};

// What the pictures are drawn for, read from content/.
struct Content {
    std::vector<SkinEntry> skins;
    std::vector<std::string> cases;    // base names inside cases/
    std::vector<std::string> pins;     // base names inside badges/
    std::vector<std::string> stripes;  // base names inside badges/
    std::vector<std::filesystem::path> inputFiles;  // every file that was read, for the stamp
};

// Reads catalogue.json (required) and cases.json, badges.json (optional). Entries whose
// sprite name is unusable are skipped with a line in problems; false when a file that is
// there cannot be read as JSON.
bool loadContent(const std::filesystem::path& dir, Content& content, std::vector<std::string>& problems);

// "skins/ak47_ember" with folder "skins" gives "ak47_ember". Only plain names are accepted,
// so a content file cannot make the generator write outside its output folder.
bool spriteBaseName(const std::string& sprite, const std::string& folder, std::string& base);

}  // namespace artgen
