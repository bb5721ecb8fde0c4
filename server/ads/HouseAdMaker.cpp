/*
 * Builds ad spots out of the game's own content. Load reads the catalogue and the cases, resolves
 * the item indexes of each case and keeps its dearest skins; Make then picks a kept case at random
 * and lays out its pictures and captions. Load must come first, and a maker without cases is told
 * by empty().
 */
#include "ads/HouseAdMaker.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace cr::hub {
namespace {

constexpr std::size_t kSkinsPerSpot = 3;

std::string ReadJson(const std::string& path, nlohmann::json& json) {
    std::ifstream in(path);
    if (!in) return "cannot read " + path;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line turns into a message.
    json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) return path + " is not JSON";
    return {};
}

}  // namespace

std::string HouseAdMaker::Load(const std::string& contentDir) {
    nlohmann::json catalogue, cases;
    if (auto error = ReadJson(contentDir + "/catalogue.json", catalogue); !error.empty())
        return error;
    if (auto error = ReadJson(contentDir + "/cases.json", cases); !error.empty()) return error;
    try {
        // From here a missing key or a wrong type throws, and the handler below turns it into the
        // returned error.
        const auto& items = catalogue.at("item");
        for (const auto& entry : cases.at("cases")) {
            Case made{entry.at("nameCaseRU").get<std::string>(),
                      entry.at("nameCaseEN").get<std::string>(),
                      entry.at("picture").get<std::string>(),
                      {}};
            for (const auto& id : entry.at("itemsCase")) {
                const int index = id.get<int>();
                // An index outside the catalogue costs the case that one skin, not the whole load.
                if (index < 0 || static_cast<std::size_t>(index) >= items.size()) continue;
                const auto& item = items[static_cast<std::size_t>(index)];
                made.dearest.push_back({item.at("name").get<std::string>(),
                                        item.at("items").get<std::string>(),
                                        item.at("itemsPricent").get<double>()});
            }
            std::sort(made.dearest.begin(), made.dearest.end(),
                      [](const Skin& a, const Skin& b) { return a.price > b.price; });
            if (made.dearest.size() > kSkinsPerSpot) made.dearest.resize(kSkinsPerSpot);
            // A case left without skins is dropped, so Make may call front() on the skins of
            // whichever case it picks.
            if (!made.dearest.empty()) cases_.push_back(std::move(made));
        }
    } catch (const nlohmann::json::exception& e) {
        // All or nothing: cases read before the bad entry go too, and empty() holds after a
        // failure.
        cases_.clear();
        return std::string("the cases or the catalogue cannot be read: ") + e.what();
    }
    return {};
}

AdSpot HouseAdMaker::Make(std::mt19937& random) const {
    AdSpot spot;
    if (cases_.empty()) return spot;
    std::uniform_int_distribution<std::size_t> pick(0, cases_.size() - 1);
    const Case& chosen = cases_[pick(random)];
    spot.pictures.push_back(chosen.picture);
    for (const Skin& skin : chosen.dearest) spot.pictures.push_back(skin.picture);
    // A case with three skins gives five pictures: case, skin, skin, skin, case.
    spot.pictures.push_back(chosen.picture);
    const Skin& best = chosen.dearest.front();
    spot.captionRu = "Открой «" + chosen.nameRu + "»: внутри " + best.name + "!";
    spot.captionEn = "Open " + chosen.nameEn + ": " + best.name + " is inside!";
    // Both ends are included, so a spot lasts 5 to 15 seconds.
    spot.seconds = std::uniform_int_distribution<int>(kShortest, kLongest)(random);
    return spot;
}

}  // namespace cr::hub
