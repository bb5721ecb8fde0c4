/*
 * Loads the two content files of the mini-games and refuses one that breaks their rules. Both
 * loaders go through ReadJson, check each entry into a local value and hand it over only at the
 * end, so a failed load leaves the caller's data as it was. Errors travel as text, where an empty
 * string means success: the inner parser returns just the reason, and the loader puts the file's
 * path in front of it.
 */
#include "minigames/MiniGamesContent.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "items/Items.h"
#include "platform/store/AtomicFile.h"

namespace cr {
namespace {

using Json = nlohmann::json;

// Folds six hex digits of either case into one number, four bits at a time: "#FF8000" ends as
// 0xFF8000. `color` is written only when the whole text is valid.
bool ParseRgb(const std::string& text, Color& color) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned value = 0;
    for (char c : text.substr(1)) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
        if (digit < 0) return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    color = Color::Hex(value);
    return true;
}

// Tests for the key first, since operator[] on a const Json must not be given a missing key.
bool IsText(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string();
}

// Fills `wheel` while it checks, so after an error it holds a partial layout; the caller passes a
// scratch one.
std::string ParseWheel(const Json& j, WheelLayout& wheel) {
    if (!j.is_object() || !j.contains("colors") || !j["colors"].is_array())
        return "has no \"colors\" list";
    for (auto& c : j["colors"]) {
        WheelColor color;
        if (!c.is_object() || !IsText(c, "name") || !IsText(c, "ru") || !IsText(c, "en") ||
            !IsText(c, "rgb"))
            return "a colour needs the texts \"name\", \"ru\", \"en\" and \"rgb\"";
        color.name = c["name"], color.ru = c["ru"], color.en = c["en"];
        if (!ParseRgb(c["rgb"], color.tint))
            return "colour " + color.name + ": \"rgb\" is not #RRGGBB";
        // Looked up before the push, so a colour is compared just with those listed ahead of it.
        if (wheel.Find(color.name)) return "colour " + color.name + " is listed twice";
        wheel.colors.push_back(std::move(color));
    }
    if (!wheel.Find("ColorGreen")) return "has no colour \"ColorGreen\"";
    if (!j.contains("sectors") || !j["sectors"].is_array()) return "has no \"sectors\" list";
    double turn = 0;
    for (auto& s : j["sectors"]) {
        if (!s.is_object() || !IsText(s, "color") || !s.contains("degrees") ||
            !s["degrees"].is_number())
            return "a sector needs a text \"color\" and a number \"degrees\"";
        WheelSector sector{s["color"], s["degrees"].get<float>()};
        if (!wheel.Find(sector.color)) return "a sector names the unknown colour " + sector.color;
        // A wedge's trigger area must stay convex.
        if (!(sector.degrees > 0 && sector.degrees < 180))
            return "a sector is not between 0 and 180 degrees";
        turn += static_cast<double>(sector.degrees);
        wheel.sectors.push_back(std::move(sector));
    }
    // The tolerance lets rounded fractions through: seven sectors of 51.4286 add up to about
    // 360.0002 and pass, seven of 51.4 give 359.8 and fail. An empty list sums to 0 and fails here
    // too.
    if (std::abs(turn - 360) > 0.01)
        return "the sectors cover " + std::to_string(turn) + " degrees, not 360";
    return {};
}

std::optional<Json> ReadJson(const std::string& path, std::string& error) {
    auto text = ReadWholeFile(path);
    if (!text) {
        error = path + " cannot be read";
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        error = path + " is not valid JSON";
        return std::nullopt;
    }
    return j;
}

}  // namespace

// The result points into `colors`, so it is good only until that vector changes.
const WheelColor* WheelLayout::Find(const std::string& name) const {
    for (auto& c : colors)
        if (c.name == name) return &c;
    return nullptr;
}

// Two sectors of 45 degrees give 90 / 360 = 0.25; a colour without sectors gives 0.
float WheelLayout::Share(const std::string& color) const {
    float degrees = 0;
    for (auto& s : sectors)
        if (s.color == color) degrees += s.degrees;
    return degrees / 360.f;
}

std::string LoadWheelLayout(const std::string& path, WheelLayout& wheel) {
    std::string error;
    auto j = ReadJson(path, error);
    if (!j) return "roulette wheel " + error;
    WheelLayout read;
    if (auto why = ParseWheel(*j, read); !why.empty()) return "roulette wheel " + path + ": " + why;
    wheel = std::move(read);
    return {};
}

std::string LoadCraftTargets(const std::string& path, const Items& items,
                             std::vector<int>& targets) {
    std::string error;
    auto j = ReadJson(path, error);
    if (!j) return "craft targets " + error;
    if (!j->is_object() || !j->contains("targets") || !(*j)["targets"].is_array())
        return "craft targets " + path + " has no \"targets\" list";
    std::vector<int> read;
    for (auto& id : (*j)["targets"]) {
        // The type test must come first, as get<int>() throws on a text. A number written 3.0 is
        // refused as not an integer.
        if (!id.is_number_integer() || !items.Contains(id.get<int>()))
            return "craft targets " + path + ": " + id.dump() + " is not a catalogue id";
        read.push_back(id.get<int>());
    }
    targets = std::move(read);
    return {};
}

}  // namespace cr
