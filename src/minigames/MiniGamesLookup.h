#pragma once

#include "online/models/EnumUpdate.h"

namespace cr {

class Connector;
class Inventory;
class Items;
class Scene;

// The shared services the mini-games reach by scene name; empty (and logged) when missing.
Inventory* FindInventory(Scene& scene);
Items* FindItems(Scene& scene);
// One statistics update of `kind` through the hub client, if the scene gave one.
void ReportGame(Connector* profil, EnumUpdate kind);

}  // namespace cr
