#pragma once

#include <functional>
#include <vector>

namespace cr {

class Connector;
class GameObject;
class Inventory;
class Items;
struct WheelLayout;

// What every mini-game screen is built with: the services of the scene.
struct MiniGamesServices {
    Connector* profil = nullptr;
    Inventory* inventory = nullptr;
    Items* items = nullptr;
    // Leaves a screen for the Mini-games section; the back control of each screen calls it.
    std::function<void()> back;
};

// The screens under "Canvas/Center", hidden.
GameObject& BuildContractsScreen(GameObject& center, const MiniGamesServices& services);
GameObject& BuildCraftScreen(GameObject& center, const MiniGamesServices& services,
                             const std::vector<int>& targets);
GameObject& BuildRouletteScreen(GameObject& center, const MiniGamesServices& services,
                                const WheelLayout& wheel);

}  // namespace cr
