/*
 * Moves the skin catalogue between JSON text and an `Items` component, and answers rarity lookups
 * by rarity value or catalogue id. Loading checks the document from the outside in, colours first
 * and then entries, and collects both in local vectors that reach the component after the last
 * check has passed. Saving writes the same keys that loading asks for, so a catalogue with five
 * colours can be read back.
 */
#include "items/Items.h"

#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/store/AtomicFile.h"

namespace cr {

const char* RarityName(ItemsParanetrs::ComponentType rarity) {
    switch (rarity) {
        case ItemsParanetrs::ComponentType::Blue:
            return "Blue";
        case ItemsParanetrs::ComponentType::VioletBlue:
            return "VioletBlue";
        case ItemsParanetrs::ComponentType::Purple:
            return "Purple";
        case ItemsParanetrs::ComponentType::Red:
            return "Red";
        case ItemsParanetrs::ComponentType::Amber:
            return "Amber";
    }
    return "";
}

// Rarity 1 takes `colors[0]` and rarity 5 takes `colors[4]`. The size test matters before a
// catalogue is loaded, when `colors` is still empty.
std::optional<Color> Items::RarityColor(ItemsParanetrs::ComponentType rarity) const {
    auto r = static_cast<int>(rarity);
    if (r < 1 || r > 5 || static_cast<std::size_t>(r) > colors.size()) return std::nullopt;
    return colors[static_cast<std::size_t>(r - 1)];
}

std::optional<Color> Items::RarityColor(int id) const {
    if (!Contains(id)) return std::nullopt;
    return RarityColor(item[static_cast<std::size_t>(id)].color);
}

namespace {

using Json = nlohmann::ordered_json;

// The double with the float's shortest decimal form, so 0.62f is written as 0.62.
double Authored(float value) {
    // `to_chars` writes no terminating zero, so the string is cut at `result.ptr` before `strtod`
    // reads it.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::strtod(std::string(text, result.ptr).c_str(), nullptr);
}

// Returns the tail of a sentence that LoadCatalogue completes with the path and entry index, or an
// empty string for success. The checks come before the first read, so the conversions below meet
// the types they expect.
std::string ParseEntry(const Json& j, ItemsParanetrs& e) {
    if (!j.is_object()) return "is not an object";
    for (const char* key : {"name", "urlNameSkinsTexture", "items"})
        if (!j.contains(key) || !j[key].is_string())
            return std::string("has no text \"") + key + "\"";
    if (!j.contains("itemsPricent") || !j["itemsPricent"].is_number())
        return "has no number \"itemsPricent\"";
    for (const char* key : {"color", "objectGun"})
        if (!j.contains(key) || !j[key].is_number_integer())
            return std::string("has no whole number \"") + key + "\"";
    e.name = j["name"];
    e.urlNameSkinsTexture = j["urlNameSkinsTexture"];
    e.items = j["items"];
    e.itemsPricent = j["itemsPricent"].get<float>();
    // The number is cast without a range check: a colour of 9 loads, and then has an empty
    // RarityName and no RarityColor.
    e.color = static_cast<ItemsParanetrs::ComponentType>(j["color"].get<std::int32_t>());
    e.objectGun = static_cast<ItemsParanetrs::ObjectGun>(j["objectGun"].get<std::int32_t>());
    return {};
}

}  // namespace

std::string LoadCatalogue(const std::string& path, Items& items) {
    auto text = ReadWholeFile(path);
    if (!text) return "catalogue " + path + " cannot be read";
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // test turns into an error text.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) return "catalogue " + path + " is not valid JSON";
    if (!j.is_object() || !j.contains("colors") || !j["colors"].is_array() ||
        j["colors"].size() != 5)
        return "catalogue " + path + ": \"colors\" must list the five rarity colours";
    std::vector<Color> colors;
    for (auto& c : j["colors"]) {
        if (!c.is_array() || c.size() != 4)
            return "catalogue " + path + ": a colour is not [r, g, b, a]";
        for (auto& v : c)
            if (!v.is_number())
                return "catalogue " + path + ": a colour holds a value that is not a number";
        colors.push_back(
            {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()});
    }
    if (!j.contains("item") || !j["item"].is_array())
        return "catalogue " + path + " has no \"item\" list";
    std::vector<ItemsParanetrs> entries;
    for (std::size_t i = 0; i < j["item"].size(); ++i) {
        ItemsParanetrs e;
        if (auto error = ParseEntry(j["item"][i], e); !error.empty())
            return "catalogue " + path + ": entry " + std::to_string(i) + " " + error;
        entries.push_back(std::move(e));
    }
    // Nothing above has touched `items`, so an early return leaves the old catalogue whole. Both
    // lists are replaced together here.
    items.colors = std::move(colors);
    items.item = std::move(entries);
    return {};
}

// The ordered JSON type keeps keys in the order they are added, so the fields below come out in
// the file in this order.
std::string SaveCatalogue(const std::string& path, const Items& items) {
    Json j;
    j["colors"] = Json::array();
    for (auto& c : items.colors)
        j["colors"].push_back({Authored(c.r), Authored(c.g), Authored(c.b), Authored(c.a)});
    j["item"] = Json::array();
    for (auto& e : items.item)
        j["item"].push_back({{"name", e.name},
                             {"urlNameSkinsTexture", e.urlNameSkinsTexture},
                             {"items", e.items},
                             {"itemsPricent", Authored(e.itemsPricent)},
                             {"color", static_cast<std::int32_t>(e.color)},
                             {"objectGun", static_cast<std::int32_t>(e.objectGun)}});
    return WriteFileAtomic(path, j.dump(2) + "\n");
}

}  // namespace cr
