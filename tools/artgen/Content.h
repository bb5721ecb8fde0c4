#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

struct SkinEntry {
    std::string sprite;   // base name inside skins/
    std::string texture;  // the texture name the finish grows from
    std::string name;     // display name
    int rarity = 1;
    int objectGun = 0;
    int catalogueId = 0;  // position in the catalogue
};

struct CaseEntry {
    std::string picture;     // base name inside cases/
    std::vector<int> items;  // catalogue ids of its contents
    bool levelLocked = false;
};

struct BadgeEntry {
    std::string picture;  // base name inside badges/: "pin3", "stripe1"
    bool stripe = false;
    int id = 0;
};

// What the pictures are drawn for, read from content/.
struct Content {
    std::vector<SkinEntry> skins;
    std::vector<CaseEntry> cases;
    std::vector<BadgeEntry> badges;
    std::vector<std::filesystem::path> inputFiles;  // every file that was read, for the stamp
};

// Reads catalogue.json (required) and cases.json, badges.json (optional; without it the badges
// are a built-in set). Entries whose picture name is unusable are skipped with a line in
// problems; false when a file that is there cannot be read as JSON.
bool loadContent(const std::filesystem::path& dir, Content& content,
                 std::vector<std::string>& problems);

// "skins/ak47_ember" with folder "skins" gives "ak47_ember". Only plain names are accepted,
// so a content file cannot make the generator write outside its output folder.
bool spriteBaseName(const std::string& sprite, const std::string& folder, std::string& base);

}  // namespace artgen
