/*
 * Loads the case list from a JSON file and checks it against the skin catalogue. LoadCases handles
 * the file and its outer shape, then passes each entry to ParseCase, which fills one CaseContent
 * or says what is wrong with it. The first error ends the load, and its text is put together from
 * both levels.
 */
#include "cases/CaseContent.h"

#include <nlohmann/json.hpp>

#include "cases/RollGroups.h"
#include "items/Items.h"
#include "platform/store/AtomicFile.h"

namespace cr {
namespace {

using Json = nlohmann::json;

std::string ParseCase(const Json& j, const Items& catalogue, CaseContent& c) {
    if (!j.is_object()) return "is not an object";
    // Presence is tested before j[key], because [] on a const JSON value with a missing key is
    // undefined. The type check also keeps the plain string assignments below from throwing.
    for (const char* key : {"id", "nameCaseRU", "nameCaseEN"})
        if (!j.contains(key) || !j[key].is_string())
            return std::string("has no text \"") + key + "\"";
    if (!j.contains("pricentCase") || !j["pricentCase"].is_number())
        return "has no number \"pricentCase\"";
    if (!j.contains("itemsCase") || !j["itemsCase"].is_array() || j["itemsCase"].empty())
        return "has no list \"itemsCase\"";
    c.id = j["id"];
    c.nameCaseRU = j["nameCaseRU"];
    c.nameCaseEN = j["nameCaseEN"];
    c.pricentCase = j["pricentCase"].get<float>();
    if (!(c.pricentCase >= 0)) return "has a negative price";
    if (j.contains("lvlOpenCase")) {
        if (!j["lvlOpenCase"].is_number_integer())
            return "has a \"lvlOpenCase\" that is not a whole number";
        c.lvlOpenCase = j["lvlOpenCase"].get<int>();
    }
    // A picture that is not text is treated like a missing one. The id must be set by now, as the
    // default is built from it: "x" gives "cases/x".
    c.picture = j.contains("picture") && j["picture"].is_string() ? j["picture"].get<std::string>()
                                                                  : "cases/" + c.id;
    bool affordable = false;
    for (auto& id : j["itemsCase"]) {
        if (!id.is_number_integer() || !catalogue.Contains(id.get<int>()))
            return "names a skin that is not in the catalogue: " + id.dump();
        c.itemsCase.push_back(id.get<int>());
        float price = catalogue.item[static_cast<std::size_t>(c.itemsCase.back())].itemsPricent;
        // Group 1 holds the skins priced at most the case; one of them anywhere in the list is
        // enough.
        affordable = affordable || RollGroupOf(price, c.pricentCase) == 1;
    }
    if (!affordable) return "has no skin priced at most the case";
    return {};
}

}  // namespace

std::string LoadCases(const std::string& path, const Items& catalogue,
                      std::vector<CaseContent>& cases) {
    auto text = ReadWholeFile(path);
    if (!text) return "cases " + path + " cannot be read";
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) return "cases " + path + " is not valid JSON";
    if (!j.is_object() || !j.contains("cases") || !j["cases"].is_array())
        return "cases " + path + " has no \"cases\" list";
    // Gathered apart from `cases` and moved over after the last entry passes, so an error midway
    // changes nothing for the caller.
    std::vector<CaseContent> loaded;
    for (std::size_t i = 0; i < j["cases"].size(); ++i) {
        CaseContent c;
        // The index in the message counts from 0.
        if (auto error = ParseCase(j["cases"][i], catalogue, c); !error.empty())
            return "cases " + path + ": case " + std::to_string(i) + " " + error;
        loaded.push_back(std::move(c));
    }
    cases = std::move(loaded);
    return {};
}

}  // namespace cr
