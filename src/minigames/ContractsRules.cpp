/*
 * Stateless price rules for a contract: which sums are accepted, and which catalogue skins may
 * come out of it.
 */
#include "minigames/ContractsRules.h"

#include "items/Items.h"
#include "ui/NumberText.h"

namespace cr::contracts {

bool SumAccepted(float amount) {
    return 5.f < amount && amount <= 2500.f;
}

bool UpperWindow(int r) {
    return r <= 500;
}

void AppendWindow(const Items& items, float amount, bool upper, std::vector<int>& candidates) {
    // For a sum of 100 the lower window is above 50 to 100 and the upper above 100 to 150, so a
    // price of exactly 100 belongs to the lower one.
    const float low = upper ? amount : amount + amount * -0.5f;
    const float high = upper ? amount + amount * 0.5f : amount;
    for (std::size_t i = 0; i < items.item.size(); ++i) {
        const float price = items.item[i].itemsPricent;
        if (low < price && price <= high) candidates.push_back(static_cast<int>(i));
    }
}

std::string SumText(bool russian, float amount) {
    return (russian ? "сумма контракта: " : "contract amount: ") + MoneyText(amount);
}

}  // namespace cr::contracts
