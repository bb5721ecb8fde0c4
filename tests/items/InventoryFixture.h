#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "items/Coins.h"
#include "items/Inventory.h"
#include "items/Items.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace cr::test {

// A data folder of its own, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Thirteen skins: id 12 costs 0.75 and is Red, id 5 is Amber, id 0 has no rarity.
void FillTestCatalogue(Items& items);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string Fixture(const std::string& name);

// "Camera" with the wallet (100 coins) and the inventory store, "ItemsList" with the test
// catalogue, "CategoriesSystems" with the click sound; all awake.
class InventoryTest : public ::testing::Test {
protected:
    InventoryTest();
    // Adds the store to "Camera" and runs the first frame.
    void SetUp() override;

    void Frame() { scene.Tick(1.0 / 60); }
    std::filesystem::path file() const { return dir.path() / "Date.xml"; }
    std::string FileText() const { return ReadFile(file()); }
    // Saves one new skin by the new-entry rule; returns its saved id.
    int Keep(int idItems);
    // "id:idItems" of every entry in file order.
    std::vector<std::string> Entries() const;

    TempDir dir;
    std::unique_ptr<Services> services = Services::InMemory(dir.path());
    SilentAudio* audio = nullptr;
    Scene scene{*services};
    GameObject* camera = nullptr;
    Coins* coins = nullptr;
    Inventory* inventory = nullptr;
    Items* items = nullptr;
};

}  // namespace cr::test
