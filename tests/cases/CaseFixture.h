#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cases/OpenCase.h"
#include "items/Coins.h"
#include "items/Inventory.h"
#include "items/Items.h"
#include "online/Connector.h"
#include "platform/AudioDevice.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/AudioSource.h"

namespace cr::testing {

// Keeps every clip it was asked to play, in order.
class RecordingAudio final : public AudioDevice {
  public:
    int Play(const std::string& clip, float, bool) override {
        clips.push_back(clip);
        return static_cast<int>(clips.size());
    }
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    bool IsPlaying(int) const override { return false; }
    long Count(const std::string& clip) const {
        return std::count(clips.begin(), clips.end(), clip);
    }

    std::vector<std::string> clips;
};

// The shared objects the case screens need: wallet, catalogue, click sound and hub client, with
// the stores in memory and the data folder in a fresh temporary directory.
class CaseSceneTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 60;

    CaseSceneTest() {
        auto device = std::make_unique<RecordingAudio>();
        audio = device.get();
        services->SetAudio(std::move(device));
        coins = &scene.root().AddChild("Camera").AddComponent<Coins>();
        coins->startCoins = 100;
        inventory = &coins->gameObject().AddComponent<Inventory>();
        items = &scene.root().AddChild("ItemsList").AddComponent<Items>();
        items->colors = {Color::Hex(0x4F7CFF), Color::Hex(0x8B5CFF), Color::Hex(0xD23CF0),
                         Color::Hex(0xF0454B), Color::Hex(0xFFCC1A)};
        scene.root().AddChild("CategoriesSystems").AddComponent<AudioSource>("sounds/click");
        connector = &scene.root().AddChild("Connecter").AddComponent<Connector>();
    }
    ~CaseSceneTest() override { std::filesystem::remove_all(dataDir); }

    // Adds a skin to the catalogue; returns its catalogue id.
    int Skin(float price, int rarity = 1, std::string name = {}) {
        ItemsParanetrs entry;
        entry.name = name.empty() ? "Skin " + std::to_string(items->item.size()) : std::move(name);
        entry.items = "skins/test_" + std::to_string(items->item.size());
        entry.itemsPricent = price;
        entry.color = static_cast<ItemsParanetrs::ComponentType>(rarity);
        items->item.push_back(entry);
        return static_cast<int>(items->item.size()) - 1;
    }

    void Frame(double dt = kStep) { scene.Tick(dt); }
    // Steps frames until `done` holds or `maxFrames` have run; returns the frames run.
    int FramesUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        int frames = 0;
        while (!done() && frames < maxFrames) {
            Frame();
            ++frames;
        }
        return frames;
    }

    std::filesystem::path dataDir = [] {
        auto dir =
            std::filesystem::temp_directory_path() /
            ("caseroll-cases-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }();
    std::unique_ptr<Services> services = Services::InMemory(dataDir);
    RecordingAudio* audio = nullptr;
    Scene scene{*services};
    Coins* coins = nullptr;
    Inventory* inventory = nullptr;
    Items* items = nullptr;
    Connector* connector = nullptr;
};

}  // namespace cr::testing
