/*
 * Works out each skin's chance, the chance per rarity and the average value of a case by running
 * all 1000 possible draws through the roll's own group rules. Skins are first sorted into price
 * groups, the draws are counted per group, and each group's share is split evenly among its
 * entries.
 */
#include "cases/CaseOdds.h"

#include <algorithm>
#include <map>

#include "cases/RollGroups.h"
#include "items/Items.h"

namespace cr {

CaseOdds ComputeCaseOdds(const std::vector<int>& itemsCase, const Items& catalogue,
                         float casePrice) {
    std::array<std::vector<int>, kRollGroupCount> groups;
    for (int id : itemsCase) {
        if (!catalogue.Contains(id)) continue;
        const auto& entry = catalogue.item[static_cast<std::size_t>(id)];
        // Groups are numbered from 1 and the array from 0; group 0 is left out of the odds.
        if (int group = RollGroupOf(entry.itemsPricent, casePrice); group > 0)
            groups[static_cast<std::size_t>(group - 1)].push_back(id);
    }
    CaseOdds odds;
    if (groups[0].empty()) return odds;  // such a case is refused before it is opened

    // Walks the draws themselves, so the odds follow the strip's own table and fall-back rule.
    std::array<const std::vector<int>*, kRollGroupCount> view;
    for (std::size_t g = 0; g < groups.size(); ++g) view[g] = &groups[g];
    std::array<int, kRollGroupCount> draws{};
    for (int r = 0; r <= 999; ++r)
        ++draws[static_cast<std::size_t>(FallBackGroup(RollGroupOfDraw(r), view) - 1)];

    // Keyed by id so that a repeated skin becomes one line with its chances added up.
    std::map<int, SkinOdds> bySkin;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (int id : groups[g]) {
            const auto& entry = catalogue.item[static_cast<std::size_t>(id)];
            SkinOdds& skin = bySkin[id];
            skin.id = id;
            skin.group = static_cast<int>(g) + 1;
            skin.rarity = static_cast<int>(entry.color);
            skin.price = entry.itemsPricent;
            // If 200 draws land on a group of 4 entries, each entry adds 200 / 1000 / 4 = 0.05,
            // and a skin listed twice reaches 0.1.
            skin.chance += draws[g] / 1000.0 / static_cast<double>(groups[g].size());
        }
    }
    for (auto& [id, skin] : bySkin) {
        odds.skins.push_back(skin);
        // Guards the array index. A skin outside 1 to 5 still counts in the list and the expected
        // value.
        if (skin.rarity >= 1 && skin.rarity <= 5)
            odds.byRarity[static_cast<std::size_t>(skin.rarity)] += skin.chance;
        odds.expectedValue += skin.chance * static_cast<double>(skin.price);
    }
    // Rarest first, then dearest; the id settles ties, so the order is the same on each run.
    std::sort(odds.skins.begin(), odds.skins.end(), [](const SkinOdds& a, const SkinOdds& b) {
        if (a.rarity != b.rarity) return a.rarity > b.rarity;
        if (a.price != b.price) return a.price > b.price;
        return a.id < b.id;
    });
    return odds;
}

}  // namespace cr
