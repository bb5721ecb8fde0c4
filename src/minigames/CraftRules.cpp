/*
 * Stateless craft arithmetic and the texts that go with it.
 */
#include "minigames/CraftRules.h"

#include "ui/NumberText.h"

namespace cr::craft {

float Chance(float sum, float targetPrice) {
    if (sum == 0) return 0;
    // A sum of 20 for a target priced 50 gives 20 / 0.5 = 40 percent.
    const float chance = sum / (targetPrice / 100.f);
    return chance > kMaximumChance ? kMaximumChance : chance;
}

bool Succeeds(float chance, int r) {
    // At 60 percent the bound is 6000, and the draws 0 to 6000 succeed, both ends included.
    return chance * 100.f >= static_cast<float>(r);
}

std::string ChanceText(bool russian, float chance) {
    return (russian ? "шанс получить предмет: " : "chance to get the item: ") + NumberText(chance) +
           "%";
}

std::string OpeningChanceText(bool russian) {
    return russian ? "шанс получить придмет: 0%" : "chance to get the item: 0 %";
}

std::string TargetPriceText(bool russian, float price) {
    return (russian ? "цена предмета: " : "pricent item: ") + MoneyText(price);
}

}  // namespace cr::craft
