#pragma once

#include <filesystem>
#include <string>

namespace cr {

class Scene;

// A back end that runs the scene: the headless one, or a window.
class Frontend {
public:
    virtual ~Frontend() = default;
    // One frame of `deltaTime` seconds: input, the scene's Tick, drawing.
    virtual void Frame(double deltaTime) = 0;
    // Runs until the player or the game quits, pacing frames as the back end does.
    virtual void RunUntilQuit() = 0;
    // Writes a PNG of the window; returns an error text, or empty on success.
    virtual std::string Screenshot(const std::filesystem::path& file) = 0;
    virtual Scene& scene() = 0;
};

}  // namespace cr
