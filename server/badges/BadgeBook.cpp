/*
 * Turns the JSON badge file into two lists, pins and stripes, and answers what is asked of them:
 * the default badge, the badge with a given id, and whether an account has earned one. Load is
 * strict, so a book it returns has no negative id and none repeated within a list. Lookups walk a
 * list in file order, which makes that order decide the default badge.
 */
#include "badges/BadgeBook.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "online/models/ProfilMach.h"

namespace cr::hub {
namespace {

// Indexed by the numeric value of Requirements, so the order must follow the enum: a match at
// index 1 is cast to the enumerator of value 1.
constexpr const char* kRequirementNames[] = {
    "DefaultNull", "OpenCases", "BettingRoulette", "CreatedContracts", "CreatedCraft",
    "TimeInGame",  "Level"};

Requirements ParseRequirement(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kRequirementNames)); ++i) {
        if (name == kRequirementNames[i]) return static_cast<Requirements>(i);
    }
    throw std::runtime_error("unknown requirement \"" + name + "\"");
}

std::vector<BadgeDefinition> ParseList(const nlohmann::json& root, const char* key) {
    std::vector<BadgeDefinition> list;
    if (!root.contains(key) || !root.at(key).is_array())
        throw std::runtime_error(std::string("expected the list \"") + key + "\"");
    // Ids are unique within one list only; a pin and a stripe may both have id 3.
    std::set<int> ids;
    for (const auto& item : root.at(key)) {
        BadgeDefinition badge;
        badge.id = item.at("id").get<int>();
        // A badge without a requirement is open from the start, and a missing quantity is 0, but a
        // missing id throws.
        badge.requirement = ParseRequirement(item.value("requirement", "DefaultNull"));
        badge.quantity = item.value("quantity", 0);
        if (badge.id < 0 || !ids.insert(badge.id).second) {
            throw std::runtime_error(std::string(key) + ": id " + std::to_string(badge.id) +
                                     " is negative or repeated");
        }
        list.push_back(badge);
    }
    return list;
}

}  // namespace

BadgeBook::BadgeBook(std::vector<BadgeDefinition> pins, std::vector<BadgeDefinition> stripes)
    : pins_(std::move(pins)), stripes_(std::move(stripes)) {}

BadgeBook BadgeBook::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("badge book " + path + " cannot be read");
    // Syntax errors, wrong types and the checks in ParseList all leave here as one exception type
    // with the path in front.
    try {
        auto root = nlohmann::json::parse(in);
        if (!root.is_object()) throw std::runtime_error("expected an object of pins and stripes");
        return BadgeBook(ParseList(root, "pins"), ParseList(root, "stripes"));
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

const std::vector<BadgeDefinition>& BadgeBook::Badges(BadgeKind kind) const {
    return kind == BadgeKind::Pin ? pins_ : stripes_;
}

int BadgeBook::DefaultBadge(BadgeKind kind) const {
    for (const auto& badge : Badges(kind)) {
        if (badge.requirement == Requirements::DefaultNull) return badge.id;
    }
    return 0;
}

// The pointer leads into the book's own list, so it must not outlive the book; null for an unknown
// id.
const BadgeDefinition* BadgeBook::Find(BadgeKind kind, int id) const {
    for (const auto& badge : Badges(kind)) {
        if (badge.id == id) return &badge;
    }
    return nullptr;
}

bool BadgeBook::Met(const BadgeDefinition& badge, const AccountRow& account) {
    switch (badge.requirement) {
        case Requirements::DefaultNull:
            return true;
        case Requirements::OpenCases:
            return account.counters.OpenCases >= badge.quantity;
        case Requirements::BettingRoulette:
            return account.counters.BettingRoulette >= badge.quantity;
        case Requirements::CreatedContracts:
            return account.counters.CreatedContracts >= badge.quantity;
        case Requirements::CreatedCraft:
            return account.counters.CreatedCraft >= badge.quantity;
        case Requirements::TimeInGame:
            return account.counters.TimeInGame >= badge.quantity;
        case Requirements::Level:
            // The level is worked out from xp on each call rather than read from a counter.
            return ProfilMach::UserLvl(account.xp) >= badge.quantity;
    }
    return false;
}

}  // namespace cr::hub
