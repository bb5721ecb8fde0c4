#pragma once

namespace cr {

// Frame time. `deltaTime` is the duration of the previous frame; tests and the headless back
// end step it by a fixed amount.
class Time {
public:
    double deltaTime() const { return deltaTime_; }
    double time() const { return time_; }
    long frameCount() const { return frameCount_; }

    void Advance(double dt) {
        deltaTime_ = dt;
        time_ += dt;
        ++frameCount_;
    }

private:
    double deltaTime_ = 0;
    double time_ = 0;
    long frameCount_ = 0;
};

}  // namespace cr
