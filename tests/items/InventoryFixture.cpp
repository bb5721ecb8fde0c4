/*
 * Sets up the ground the inventory tests stand on: a temporary directory, a small catalogue with
 * predictable values, plain file access and a scene with a camera, coins and a silent audio
 * device. The constructor builds everything except the inventory, which SetUp adds before running
 * the first frame. Keep then stores a skin through the real inventory, and Entries reads the file
 * back independently of it, so tests can compare the two.
 */
#include "InventoryFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "items/InventoryXml.h"
#include "platform/widgets/AudioSource.h"

namespace cr::test {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "caseroll-test-XXXXXX").string();
    // mkdtemp creates the directory and writes its final name over the X characters in place, so
    // pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code form does not throw on a failed removal, which matters inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void FillTestCatalogue(Items& items) {
    items.colors = {Color::Hex(0x4F7CFF), Color::Hex(0x8B5CFF), Color::Hex(0xD23CF0),
                    Color::Hex(0xF0454B), Color::Hex(0xFFCC1A)};
    // Values follow from the id: skin 7 costs 8 and has rarity 1. Skins 0, 6 and 12 get rarity 0,
    // which has no colour, so that case is covered too.
    for (int id = 0; id < 13; ++id) {
        ItemsParanetrs skin;
        skin.name = "Skin " + std::to_string(id);
        skin.items = "skins/s" + std::to_string(id);
        skin.itemsPricent = static_cast<float>(id) + 1;
        skin.color = static_cast<ItemsParanetrs::ComponentType>(id % 6);
        items.item.push_back(skin);
    }
    // Replaces the regular price of 13 with one below a whole coin.
    items.item[12].itemsPricent = 0.75f;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Fixture(const std::string& name) {
    return ReadFile(std::filesystem::path(CASEROLL_FIXTURES_DIR) / "items" / name);
}

InventoryTest::InventoryTest() {
    auto device = std::make_unique<SilentAudio>();
    // Kept as a plain pointer before ownership moves to the services, so tests can still inspect
    // the device; it is valid as long as the services hold it.
    audio = device.get();
    services->SetAudio(std::move(device));
    camera = &scene.root().AddChild("Camera");
    coins = &camera->AddComponent<Coins>();
    coins->startCoins = 100;
    items = &scene.root().AddChild("ItemsList").AddComponent<Items>();
    FillTestCatalogue(*items);
    scene.root().AddChild("CategoriesSystems").AddComponent<AudioSource>("sounds/click");
}

void InventoryTest::SetUp() {
    // Added here and not in the constructor, so a derived fixture's constructor can still prepare
    // files or coins before the inventory exists.
    inventory = &camera->AddComponent<Inventory>();
    Frame();
}

// Returns the id given to the new entry, which a test needs to find that skin again in Entries.
int InventoryTest::Keep(int idItems) {
    pugi::xml_document drop = NewInventoryDrop(services->prefs(), idItems);
    EXPECT_TRUE(inventory->SaveInventory(drop.first_child()));
    return drop.first_child().attribute("id").as_int();
}

std::vector<std::string> InventoryTest::Entries() const {
    pugi::xml_document document;
    std::string text = FileText();
    EXPECT_TRUE(document.load_buffer(text.data(), text.size())) << text;
    std::vector<std::string> entries;
    // Attributes are taken as raw text, so an odd value shows up as written instead of being
    // turned into a number. Skin 3 kept under id 5 reads "5:3".
    for (auto drop : document.child("root").children())
        entries.push_back(std::string(drop.attribute("id").value()) + ":" +
                          drop.attribute("idItems").value());
    return entries;
}

}  // namespace cr::test
