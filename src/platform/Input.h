#pragma once

#include <string_view>

namespace cr {

// The input axes game code reads, fed by the back ends and the script runner.
class Input {
public:
    // A drag across the whole canvas width turns the "Mouse X" axis by this much.
    static constexpr float kDegreesPerCanvasWidth = 360;

    // "Mouse X": this frame's sideways drag of a held mouse or finger in degrees, right
    // positive. Any other axis reads 0.
    float GetAxis(std::string_view name) const;

    // A held pointer moved right by `dx` canvas units (negative: left).
    void PointerDragged(float dx) { pending_ += dx; }
    // What was dragged since the last frame becomes this frame's axis. Run by Scene::Tick.
    void NextFrame() {
        frame_ = pending_;
        pending_ = 0;
    }

private:
    float pending_ = 0;
    float frame_ = 0;
};

}  // namespace cr
