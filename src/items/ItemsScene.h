#pragma once

#include <string>

namespace cr {

class Coins;
class Items;
class Scene;

struct ItemsObjects {
    Coins* coins = nullptr;
    Items* items = nullptr;
    std::string error;  // the catalogue could not be loaded
};

// The shared objects of items and wallet: "Camera" with the wallet, "ItemsList" with the
// catalogue, "CategoriesSystems" with the shared click sound.
ItemsObjects BuildItemsObjects(Scene& scene, const std::string& contentDir, float startCoins);

}  // namespace cr
