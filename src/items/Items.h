#pragma once

#include <optional>
#include <string>
#include <vector>

#include "items/ItemsParanetrs.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace cr {

// The catalogue of every skin, on "ItemsList". Authored data, loaded with the scene and never
// changed in play; every other part names a skin by its catalogue id, the index into `item`.
class Items : public Component {
public:
    std::vector<Color> colors;  // entry r - 1 colours rarity r
    std::vector<ItemsParanetrs> item;

    bool Contains(int id) const { return id >= 0 && static_cast<std::size_t>(id) < item.size(); }
    // The rarity colour of a rarity value, or nothing for a value outside 1..5.
    std::optional<Color> RarityColor(ItemsParanetrs::ComponentType rarity) const;
    std::optional<Color> RarityColor(int id) const;
};

// Reads content/catalogue.json into `items`; returns an error text naming the file and what is
// wrong, or empty on success. On error `items` keeps what it had.
std::string LoadCatalogue(const std::string& path, Items& items);
// Writes the catalogue back in the same format; returns an error text, or empty.
std::string SaveCatalogue(const std::string& path, const Items& items);

}  // namespace cr
