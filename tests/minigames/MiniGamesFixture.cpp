/*
 * Builds the menu with its mini-games over the inventory fixture and lets tests act on it by
 * object path. SetUp must run before any other helper, as it makes the scene they search. Press,
 * Open and Cards go through Find, and SavedIds reads the file's entries, so a test can compare
 * what the screen shows with what was stored.
 */
#include "MiniGamesFixture.h"

#include <stdexcept>

#include "items/Drop.h"
#include "minigames/MiniGamesScene.h"
#include "platform/widgets/Button.h"

namespace cr::test {

void MiniGamesTest::SetUp() {
    services->random.Seed(1);  // draws a test does not script are the same on every run
    InventoryTest::SetUp();
    shell = BuildMenuShell(scene);
    // The builder returns its error as text, so an empty string means the screens were built.
    ASSERT_EQ(BuildMiniGames(shell, std::string(CASEROLL_FIXTURES_DIR) + "/minigames"), "");
    Frame();
}

GameObject& MiniGamesTest::Open(const char* tile, const char* screen) {
    shell.sections[MenuShell::kMiniGames]->SetActive(true);
    Press(std::string("/Canvas/Center/MiniGames/") + tile + "/Play");
    Frame();
    EXPECT_TRUE(Shown(std::string("/Canvas/Center/") + screen));
    return Find(std::string("/Canvas/Center/") + screen);
}

std::vector<Drop*> MiniGamesTest::Cards(const char* grid) const {
    std::vector<Drop*> cards;
    for (auto& child : Find(grid).children()) cards.push_back(child.GetComponent<Drop>());
    return cards;
}

GameObject& MiniGamesTest::Find(const std::string& path) const {
    GameObject* found = scene.Find(path);
    // Throws because a reference has no null to return; the exception fails the running test with
    // the path in its message.
    if (!found) throw std::runtime_error("no object " + path);
    return *found;
}

void MiniGamesTest::Press(const std::string& path) {
    auto* button = Find(path).GetComponent<Button>();
    ASSERT_TRUE(button) << path;
    EXPECT_TRUE(button->Click()) << path << " could not be pressed";
}

void MiniGamesTest::PressCard(Drop& card) {
    EXPECT_TRUE(card.GetComponent<Button>()->Click());
}

void MiniGamesTest::Prices(float all, std::vector<std::pair<int, float>> some) {
    for (auto& skin : items->item) skin.itemsPricent = all;
    for (auto [id, price] : some) items->item[static_cast<std::size_t>(id)].itemsPricent = price;
}

std::vector<int> MiniGamesTest::SavedIds() const {
    std::vector<int> ids;
    // An entry reads "saved id:catalogue id", so "8:9" gives 8.
    for (auto& entry : Entries()) ids.push_back(std::stoi(entry.substr(0, entry.find(':'))));
    return ids;
}

}  // namespace cr::test
