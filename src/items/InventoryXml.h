#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace cr {

class Prefs;

// The text of "Date.xml" for `root`: no declaration, UTF-8 without a byte-order mark, two
// spaces per level, `<InventoryDrop id="2" idItems="12" />`, `<root />` when it is empty, and no
// line break after the last tag.
std::string InventoryText(const pugi::xml_node& root);

// A new owned skin: an "InventoryDrop" with the next saved id ("id" + 1, stored at once) and the
// catalogue id. The document holds just that element; pass `first_child()` to SaveInventory.
// The case result, contracts and craft all make their entries here.
pugi::xml_document NewInventoryDrop(Prefs& prefs, int idItems);

// A saved or catalogue id as the file holds it: a plain decimal 32-bit integer, nothing else.
std::optional<int> DropNumber(const pugi::xml_attribute& attribute);

// Copies into `root`, in file order, every "InventoryDrop" tag of a damaged file that still
// reads on its own with a valid "id" and "idItems". Returns how many it found.
int SalvageInventoryDrops(std::string_view text, pugi::xml_node root);

}  // namespace cr
