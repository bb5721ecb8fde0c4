#pragma once

#include "items/ItemsParanetrs.h"

namespace cr {

class GameObject;
struct Vec2;

// The rarity's name for the player (1 Blue .. 5 Amber); empty texts outside that range.
struct RarityWords {
    const char* ru;
    const char* en;
};
const RarityWords& RarityWordsOf(int rarity);

// Rarity told by a mark as well as by colour, for players who cannot tell the colours apart:
// one dot for the commonest rarity up to five for the rarest, in a small dark tag.
// Adds the tag, hidden until a rarity is shown, at `corner` of `card` (anchor and pivot alike).
void AddRarityMark(GameObject& card, Vec2 corner, Vec2 offset);
// Shows `rarity` on the card's tag, if it has one.
void ShowRarityMark(GameObject& card, ItemsParanetrs::ComponentType rarity);

}  // namespace cr
