#pragma once

#include <functional>
#include <string>

#include "items/ItemsParanetrs.h"

namespace cr {

class Items;

// The authoring tool that appends entries to the catalogue; it takes no part in play.
class HelperItems {
public:
    Items* itemsScript = nullptr;
    ItemsParanetrs items;  // the pending entry
    // Where the two authoring messages go (the development log).
    std::function<void(const std::string&)> log;

    // Appends the pending entry when its name is new and its name, picture and price are set;
    // the pending entry starts afresh in every case.
    void AddItems();
    // True when no catalogue entry has the pending entry's name (exact comparison).
    bool ChekcClone() const;
};

}  // namespace cr
