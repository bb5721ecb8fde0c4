#pragma once

#include <string>

namespace cr {

struct MenuShell;

// The Mini-games section of the menu with its three games, and their screens under
// "Canvas/Center": "MiniGamesContracts", "MiniGamesCraft" and "MiniGamesRoulette". Needs the
// wallet and the inventory on "Camera", the catalogue on "ItemsList" and the hub client on
// "Connecter". Returns an error text naming the content file and what is wrong, or empty.
std::string BuildMiniGames(MenuShell& shell, const std::string& contentDir);

}  // namespace cr
