#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cases/OpenCase.h"
#include "items/InventoryFixture.h"
#include "online/Connector.h"
#include "platform/AudioDevice.h"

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

// The inventory fixture's wallet, store and test catalogue (thirteen skins), with the hub
// client beside them and every sound recorded.
class CaseSceneTest : public test::InventoryTest {
protected:
    static constexpr double kStep = 1.0 / 60;

    CaseSceneTest() {
        auto device = std::make_unique<RecordingAudio>();
        sounds = device.get();
        services->SetAudio(std::move(device));
        connector = &scene.root().AddChild("Connecter").AddComponent<Connector>();
    }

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

    // Steps frames until `done` holds or `maxFrames` have run; returns the frames run.
    int FramesUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        int frames = 0;
        while (!done() && frames < maxFrames) {
            Frame();
            ++frames;
        }
        return frames;
    }

    std::filesystem::path dataDir = dir.path();
    RecordingAudio* sounds = nullptr;
    Connector* connector = nullptr;
};

}  // namespace cr::testing
