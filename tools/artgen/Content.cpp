/*
 * Reads the JSON content files into lists of skins, cases and badges to draw. The catalogue comes
 * first and is required; cases and badges follow when their files exist. Each list is filtered
 * entry by entry: a bad picture name adds a line to problems, a repeated name is dropped, and the
 * rest are kept in file order. One JSON document is reused for all files, so nothing may hold on
 * to a part of it after the next read.
 */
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
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // check catches together with a top level that is not an object.
    out = json::parse(in, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        problems.push_back(path.string() + " is not a JSON object");
        return false;
    }
    return true;
}

// The list under key, or null (with a line in problems when it is there but not a list).
const json* listOf(const json& doc, const char* key, std::vector<std::string>& problems) {
    // This test must come first, because indexing a const JSON object with a missing key is
    // undefined.
    if (!doc.contains(key)) return nullptr;
    if (!doc[key].is_array()) {
        problems.push_back(std::string("\"") + key + "\" is not a list");
        return nullptr;
    }
    // Points into doc, so it is valid only until doc is changed or read again.
    return &doc[key];
}

void readCases(const json& doc, Content& content, std::vector<std::string>& problems) {
    const json* list = listOf(doc, "cases", problems);
    if (!list) return;
    std::set<std::string> seen;
    for (const json& entry : *list) {
        if (!entry.is_object()) continue;
        CaseEntry c;
        const std::string picture = entry.value("picture", std::string());
        if (!spriteBaseName(picture, "cases", c.picture)) {
            problems.push_back("skipping case picture \"" + picture + "\": expected cases/<name>");
            continue;
        }
        // A missing key becomes a JSON null, which then fails the number test, so a case without a
        // level counts as unlocked.
        const json& level = entry.contains("lvlOpenCase") ? entry["lvlOpenCase"] : json();
        c.levelLocked = level.is_number() && level.get<double>() > 0;
        if (entry.contains("itemsCase") && entry["itemsCase"].is_array()) {
            for (const json& id : entry["itemsCase"]) {
                if (id.is_number_integer()) c.items.push_back(id.get<int>());
            }
        }
        // The first entry with a picture name wins. The set takes its own copy of the name before
        // the entry is moved away.
        if (seen.insert(c.picture).second) content.cases.push_back(std::move(c));
    }
}

// Pins and stripes share one folder, so their pictures are "pin<id>" and "stripe<id>" unless
// an entry names its own picture.
void readBadges(const json& doc, const char* key, bool stripe, Content& content,
                std::vector<std::string>& problems) {
    const json* list = listOf(doc, key, problems);
    if (!list) return;
    std::set<std::string> seen;
    // Badges read earlier count as taken, so a stripe cannot claim the picture of a pin.
    for (const BadgeEntry& known : content.badges) seen.insert(known.picture);
    for (const json& entry : *list) {
        if (!entry.is_object()) continue;
        BadgeEntry badge;
        badge.stripe = stripe;
        const json& id = entry.contains("id") ? entry["id"] : json();
        // Without a whole-number id the badge becomes 0, so two pins with neither id nor picture
        // both turn into "pin0" and just the first is kept.
        badge.id = id.is_number_integer() ? id.get<int>() : 0;
        const std::string picture = entry.value("picture", std::string());
        if (picture.empty()) {
            badge.picture = (stripe ? "stripe" : "pin") + std::to_string(badge.id);
        } else if (!spriteBaseName(picture, "badges", badge.picture)) {
            problems.push_back("skipping badge picture \"" + picture +
                               "\": expected badges/<name>");
            continue;
        }
        if (seen.insert(badge.picture).second) content.badges.push_back(badge);
    }
}

void builtInBadges(Content& content) {
    for (int id = 0; id < 8; ++id)
        content.badges.push_back({"pin" + std::to_string(id), false, id});
    for (int id = 0; id < 5; ++id)
        content.badges.push_back({"stripe" + std::to_string(id), true, id});
}

void readCatalogue(const json& doc, Content& content, std::vector<std::string>& problems) {
    if (!doc.contains("item") || !doc["item"].is_array()) {
        problems.push_back("catalogue has no \"item\" list");
        return;
    }
    std::set<std::string> seen;
    int catalogueId = -1;
    for (const json& entry : doc["item"]) {
        // Counted before any check, so an entry's id is its position in the file even when earlier
        // entries are skipped: with entry 1 rejected, the next one is still 2.
        ++catalogueId;
        if (!entry.is_object()) continue;
        SkinEntry skin;
        skin.catalogueId = catalogueId;
        const std::string sprite = entry.value("items", std::string());
        if (!spriteBaseName(sprite, "skins", skin.sprite)) {
            problems.push_back("skipping skin sprite \"" + sprite + "\": expected skins/<name>");
            continue;
        }
        // Without a texture name of its own, the finish grows from the sprite name.
        skin.texture = entry.value("urlNameSkinsTexture", skin.sprite);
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
    // The name must be longer than the prefix, so "skins/" with nothing after it is refused.
    if (sprite.size() <= prefix.size() || sprite.compare(0, prefix.size(), prefix) != 0)
        return false;
    // Written before the checks below, so after a false return base may hold the rejected name and
    // must not be used.
    base = sprite.substr(prefix.size());
    if (base.size() > 120) return false;
    // Dots and slashes are not in the accepted set, so "skins/../x" and names with subfolders
    // fail.
    for (const char c : base) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

bool loadContent(const std::filesystem::path& dir, Content& content,
                 std::vector<std::string>& problems) {
    json doc;
    const std::filesystem::path catalogue = dir / "catalogue.json";
    // Stops the whole load. A readable catalogue without an "item" list just adds a problem and
    // leaves the skins empty.
    if (!readJson(catalogue, doc, problems)) return false;
    content.inputFiles.push_back(catalogue);
    readCatalogue(doc, content, problems);

    const std::filesystem::path cases = dir / "cases.json";
    if (std::filesystem::exists(cases)) {
        // A failure here also returns false, with the skins already filled in.
        if (!readJson(cases, doc, problems)) return false;
        content.inputFiles.push_back(cases);
        readCases(doc, content, problems);
    }
    const std::filesystem::path badges = dir / "badges.json";
    if (std::filesystem::exists(badges)) {
        if (!readJson(badges, doc, problems)) return false;
        content.inputFiles.push_back(badges);
        // Pins go first, so on a name clash the pin is kept and the stripe dropped.
        readBadges(doc, "pins", false, content, problems);
        readBadges(doc, "stripes", true, content, problems);
    } else {
        builtInBadges(content);
    }
    return true;
}

}  // namespace artgen
