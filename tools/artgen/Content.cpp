#include "Content.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace artgen {
namespace {

using nlohmann::json;

bool readJson(const std::filesystem::path& path, json& out, std::vector<std::string>& problems) {
    std::ifstream in(path);
    if (!in) {
        problems.push_back("cannot open " + path.string());
        return false;
    }
    out = json::parse(in, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        problems.push_back(path.string() + " is not a JSON object");
        return false;
    }
    return true;
}

// Collects the "picture" of every entry of list, once each.
void pictures(const json& doc, const char* list, const std::string& folder, std::vector<std::string>& out,
              std::set<std::string>& seen, std::vector<std::string>& problems) {
    if (!doc.contains(list)) return;
    if (!doc[list].is_array()) {
        problems.push_back(std::string("\"") + list + "\" is not a list");
        return;
    }
    for (const json& entry : doc[list]) {
        if (!entry.is_object() || !entry.contains("picture") || !entry["picture"].is_string()) continue;
        std::string base;
        const std::string picture = entry["picture"].get<std::string>();
        if (!spriteBaseName(picture, folder, base)) {
            problems.push_back("skipping picture \"" + picture + "\": expected " + folder + "/<name>");
            continue;
        }
        if (seen.insert(base).second) out.push_back(base);
    }
}

void readCatalogue(const json& doc, Content& content, std::vector<std::string>& problems) {
    if (!doc.contains("item") || !doc["item"].is_array()) {
        problems.push_back("catalogue has no \"item\" list");
        return;
    }
    std::set<std::string> seen;
    for (const json& entry : doc["item"]) {
        if (!entry.is_object()) continue;
        SkinEntry skin;
        const std::string sprite = entry.value("items", std::string());
        if (!spriteBaseName(sprite, "skins", skin.sprite)) {
            problems.push_back("skipping skin sprite \"" + sprite + "\": expected skins/<name>");
            continue;
        }
        skin.name = entry.value("name", std::string());
        const json& rarity = entry.contains("color") ? entry["color"] : json();
        const json& gun = entry.contains("objectGun") ? entry["objectGun"] : json();
        skin.rarity = rarity.is_number_integer() ? rarity.get<int>() : 1;
        skin.objectGun = gun.is_number_integer() ? gun.get<int>() : 0;
        if (seen.insert(skin.sprite).second) content.skins.push_back(skin);
    }
}

}  // namespace

bool spriteBaseName(const std::string& sprite, const std::string& folder, std::string& base) {
    const std::string prefix = folder + "/";
    if (sprite.size() <= prefix.size() || sprite.compare(0, prefix.size(), prefix) != 0) return false;
    base = sprite.substr(prefix.size());
    if (base.size() > 120) return false;
    for (const char c : base) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

bool loadContent(const std::filesystem::path& dir, Content& content, std::vector<std::string>& problems) {
    json doc;
    const std::filesystem::path catalogue = dir / "catalogue.json";
    if (!readJson(catalogue, doc, problems)) return false;
    content.inputFiles.push_back(catalogue);
    readCatalogue(doc, content, problems);

    const std::filesystem::path cases = dir / "cases.json";
    if (std::filesystem::exists(cases)) {
        if (!readJson(cases, doc, problems)) return false;
        content.inputFiles.push_back(cases);
        std::set<std::string> seen;
        pictures(doc, "cases", "cases", content.cases, seen, problems);
    }
    const std::filesystem::path badges = dir / "badges.json";
    if (std::filesystem::exists(badges)) {
        if (!readJson(badges, doc, problems)) return false;
        content.inputFiles.push_back(badges);
        std::set<std::string> seen;
        pictures(doc, "pins", "badges", content.pins, seen, problems);
        pictures(doc, "stripes", "badges", content.stripes, seen, problems);
    }
    return true;
}

}  // namespace artgen
