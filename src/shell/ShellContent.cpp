/*
 * Reads the tips and the background presets from JSON files into the caller's vectors. One shared
 * reader opens the file, checks its shape and hands each entry to a small parser; the first error
 * text, from reader or parser, ends the reading and is returned with the path in front.
 */
#include "shell/ShellContent.h"

#include <nlohmann/json.hpp>

#include "platform/RichText.h"
#include "platform/store/AtomicFile.h"

namespace cr {
namespace {

using Json = nlohmann::json;

// The key is looked for first, because operator[] on a const JSON object must not be given a key
// that is absent.
bool IsText(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string();
}

// The entries of the list `key` of the JSON file at `path`, each handed to `parse`, which
// returns an error text or empty.
template <typename Parse>
std::string ReadList(const std::string& path, const char* key, Parse parse) {
    auto text = ReadWholeFile(path);
    if (!text) return path + " cannot be read";
    // With exceptions turned off, broken JSON comes back as a discarded value, tested next.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) return path + " is not valid JSON";
    // The order of the tests counts: each makes the next one valid to ask.
    if (!j.is_object() || !j.contains(key) || !j[key].is_array() || j[key].empty())
        return path + " has no \"" + key + "\" list with at least one entry";
    // Entries parsed before a failing one stay in the caller's vector, so a list returned with an
    // error may be partly filled.
    for (auto& entry : j[key])
        if (auto error =
                entry.is_object() ? parse(entry) : std::string("an entry is not an object");
            !error.empty())
            return path + ": " + error;
    return {};
}

}  // namespace

std::string LoadTips(const std::string& path, std::vector<Tips>& tips) {
    return ReadList(path, "tips", [&](const Json& tip) -> std::string {
        if (!IsText(tip, "ru") || !IsText(tip, "en"))
            return "a tip needs the texts \"ru\" and \"en\"";
        tips.push_back({tip["ru"], tip["en"]});
        return {};
    });
}

std::string LoadBackgrounds(const std::string& path, std::vector<BackgroundPreset>& presets) {
    return ReadList(path, "presets", [&](const Json& p) -> std::string {
        if (!IsText(p, "name") || !IsText(p, "top") || !IsText(p, "bottom"))
            return "a preset needs the texts \"name\", \"top\" and \"bottom\"";
        BackgroundPreset preset{p["name"], {}, {}, 0};
        auto top = RichText::ParseColor(p["top"].get<std::string>());
        auto bottom = RichText::ParseColor(p["bottom"].get<std::string>());
        // The name goes into the message so that the faulty entry can be found in a long list.
        if (!top || !bottom) return "preset " + preset.name + ": a colour is not #RRGGBB";
        preset.top = *top;
        preset.bottom = *bottom;
        // The angle may be left out and is then 0, but one of another type is an error.
        if (p.contains("angle")) {
            if (!p["angle"].is_number())
                return "preset " + preset.name + ": \"angle\" is not a number";
            preset.angle = p["angle"].get<float>();
        }
        presets.push_back(std::move(preset));
        return {};
    });
}

}  // namespace cr
