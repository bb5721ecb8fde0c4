#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "items/ItemsParanetrs.h"

namespace cr {

class Items;

// One skin of the file as the main view lists it.
struct OwnedSkin {
    int idSaveItems = 0;
    int idItems = 0;
};

enum class InventorySort { Newest, Price, Rarity, Name };

// What the player asked the main view to show: an order, a rarity and a weapon (Null and 0
// mean any), and a piece of the name.
struct InventoryQuery {
    InventorySort sort = InventorySort::Newest;
    int rarity = 0;
    ItemsParanetrs::ObjectGun weapon = ItemsParanetrs::ObjectGun::Null;
    std::string search;
};

// Every entry of the file that names a skin of the catalogue, in file order; `skipped` counts
// the others.
std::vector<OwnedSkin> ReadOwnedSkins(const pugi::xml_node& root, const Items& catalogue,
                                      int& skipped);

// The skins the query lets through, in its order. Newest is the highest saved id first; price
// and rarity go from the highest down, name from A; equal ones keep the newest first. The search
// matches anywhere in the skin's name or its rarity's name in either language, ignoring the
// case of Latin and Cyrillic letters.
std::vector<OwnedSkin> ApplyQuery(const std::vector<OwnedSkin>& skins, const Items& catalogue,
                                  const InventoryQuery& query);

// What the skins sell for together.
double TotalValue(const std::vector<OwnedSkin>& skins, const Items& catalogue);

// The weapon part of a skin's name: "AK-47" of "AK-47 | Redline", or the whole name.
std::string_view WeaponName(std::string_view skinName);

// `text` with Latin and Cyrillic capitals (Ё included) made small; other bytes stay.
std::string FoldCase(std::string_view text);

}  // namespace cr
