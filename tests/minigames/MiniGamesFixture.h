#pragma once

#include <string>
#include <vector>

#include "items/InventoryFixture.h"
#include "shell/MenuShell.h"

namespace cr {
class Drop;
}

namespace cr::test {

// The menu with the Mini-games section and its screens as the game builds them, over the
// inventory fixture's store and test catalogue, with the wheel and targets of
// tests/fixtures/minigames.
class MiniGamesTest : public InventoryTest {
protected:
    void SetUp() override;

    // Opens a game from the Mini-games section by its tile, as a player does.
    GameObject& Open(const char* tile, const char* screen);
    // The cards under `grid`, in order.
    std::vector<Drop*> Cards(const char* grid) const;
    GameObject& Find(const std::string& path) const;
    bool Shown(const std::string& path) const { return Find(path).activeInHierarchy(); }
    // Presses a button by its path, as a player does; fails the test when it cannot be pressed.
    void Press(const std::string& path);
    void PressCard(Drop& card);
    // Sets every catalogue price, then the listed ones (catalogue id, price).
    void Prices(float all, std::vector<std::pair<int, float>> some = {});
    // The saved ids of the file's entries, in file order.
    std::vector<int> SavedIds() const;

    MenuShell shell;
};

}  // namespace cr::test
