/*
 * Turns the badge book, a JSON file, into shared pin and stripe entries, and words the Russian
 * line that tells a player what unlocks a badge. The loader builds both lists aside and hands them
 * over only once both have been read, so a failed load leaves the caller's lists as they were.
 * Unlock flags and requirement texts are not part of the book; new entries start locked and
 * without a text. The wording depends only on the kind and amount passed in, not on the loaded
 * lists.
 */
#include "online/BadgeLists.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "ui/NumberText.h"

namespace cr {
namespace {

struct BadgeEntry {
    int id = 0;
    std::string sprite;
};

// The badges of one list in file order, each with its picture: "badges/pin<id>" or
// "badges/stripe<id>" unless the entry names its own. The hub keeps what unlocks each.
std::vector<BadgeEntry> ReadList(const nlohmann::json& root, const char* key,
                                 const std::string& kind) {
    std::vector<BadgeEntry> list;
    // A book without this key gives an empty list, not an error.
    if (!root.contains(key)) return list;
    for (const auto& badge : root.at(key)) {
        // An entry without an id throws, and the catch in LoadBadgeLists then rejects the whole
        // book.
        const int id = badge.at("id").get<int>();
        // Pin 7 without a picture of its own gets "badges/pin7".
        list.push_back({id, badge.value("picture", "badges/" + kind + std::to_string(id))});
    }
    return list;
}

}  // namespace

std::optional<std::string> RequirementText(Requirements requirement, int quantity) {
    const char* pattern = nullptr;
    switch (requirement) {
        case Requirements::OpenCases:
            pattern = "Нужно открыть {0} кейсов!";
            break;
        case Requirements::BettingRoulette:
            pattern = "Нужно сделать {0} ставок на рулетку!";
            break;
        case Requirements::CreatedContracts:
            pattern = "Нужно создать {0} контрактов!";
            break;
        case Requirements::CreatedCraft:
            pattern = "Нужно скрафтить {0} придметов!";
            break;
        case Requirements::TimeInGame:
            pattern = "Нужно провести в игре {0} секунд!";
            break;
        case Requirements::Level:
            pattern = "Нужно достичь {0} уровня!";
            break;
        default:
            // No text at all, so the caller can keep the one the badge already has.
            return std::nullopt;
    }
    return FormatText(pattern, std::to_string(quantity));
}

std::string LoadBadgeLists(const std::string& path, PinList& pins, StripeList& stripes) {
    std::ifstream in(path);
    if (!in) return path + ": cannot be read";
    try {
        const auto root = nlohmann::json::parse(in);
        PinList newPins;
        for (const auto& [id, sprite] : ReadList(root, "pins", "pin")) {
            auto& pin = *newPins.emplace_back(std::make_shared<GPin>());
            pin.idPin = id;
            pin.spritePin = sprite;
        }
        StripeList newStripes;
        for (const auto& [id, sprite] : ReadList(root, "stripes", "stripe")) {
            auto& stripe = *newStripes.emplace_back(std::make_shared<GStripe>());
            stripe.idStripe = id;
            stripe.spriteStripe = sprite;
        }
        // Nothing after this point reads the file, so the two lists change together.
        pins = std::move(newPins);
        stripes = std::move(newStripes);
        return {};
    } catch (const std::exception& e) {
        return path + ": " + e.what();
    }
}

}  // namespace cr
