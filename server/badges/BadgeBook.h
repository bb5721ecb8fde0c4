#pragma once

#include <string>
#include <vector>

#include "online/models/Requirements.h"
#include "store/AccountRow.h"

namespace cr::hub {

struct BadgeDefinition {
    int id = 0;
    Requirements requirement = Requirements::DefaultNull;
    int quantity = 0;
};

// Every pin and stripe the hub knows, with what unlocks each, read from content/badges.json.
// A badge of requirement DefaultNull is open to every player from the start.
class BadgeBook {
public:
    BadgeBook() = default;
    BadgeBook(std::vector<BadgeDefinition> pins, std::vector<BadgeDefinition> stripes);

    // Reads the file. Throws std::runtime_error with a one-line message naming the file and
    // the fault when it is missing or damaged: a hub without its book would show no badges and
    // unlock nothing.
    static BadgeBook Load(const std::string& path);

    const std::vector<BadgeDefinition>& Badges(BadgeKind kind) const;
    // The badge a new player shows: the first one open from the start, else 0.
    int DefaultBadge(BadgeKind kind) const;
    const BadgeDefinition* Find(BadgeKind kind, int id) const;

    static bool Met(const BadgeDefinition& badge, const AccountRow& account);

private:
    std::vector<BadgeDefinition> pins_;
    std::vector<BadgeDefinition> stripes_;
};

}  // namespace cr::hub
