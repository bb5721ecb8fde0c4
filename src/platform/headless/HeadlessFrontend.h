#pragma once

#include "platform/Frontend.h"

namespace cr {

// Runs the scene with no window or sound, at a fixed step, as fast as the machine goes.
class HeadlessFrontend final : public Frontend {
public:
    explicit HeadlessFrontend(Scene& scene, long maxFrames = -1)
        : scene_(scene), maxFrames_(maxFrames) {}

    void Frame(double deltaTime) override;
    // Until the game quits, or after `maxFrames` frames when that is not negative.
    void RunUntilQuit() override;
    std::string Screenshot(const std::filesystem::path&) override {
        return "screenshots need the window (run without --headless)";
    }
    Scene& scene() override { return scene_; }

private:
    Scene& scene_;
    long maxFrames_;
};

}  // namespace cr
