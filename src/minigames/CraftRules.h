#pragma once

#include <string>

namespace cr {

// The arithmetic of a craft, in single precision as the game has always done it.
namespace craft {

constexpr int kSkins = 5;
constexpr float kMaximumChance = 60;

// The chance in percent: the five skins' sum against the target's price, at most 60. Nothing
// spent gives 0; a target priced 0 gives the maximum.
float Chance(float sum, float targetPrice);
// The draw r (0 to 9999) succeeds when the chance times 100 reaches it.
bool Succeeds(float chance, int r);
// "chance to get the item: 50%" or its Russian form.
std::string ChanceText(bool russian, float chance);
// What the screen shows when it opens, before any skin is chosen (worded apart on purpose).
std::string OpeningChanceText(bool russian);
// "pricent item: 25 $" or its Russian form: the price on a target card.
std::string TargetPriceText(bool russian, float price);

}  // namespace craft
}  // namespace cr
