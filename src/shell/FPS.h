#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Text;

// A frames-per-second counter on its own object: the number of frames in the last window of
// at least one second. Whether it is shown is not stored.
class FPS : public Component {
public:
    Ref<Text> Fps;
    Ref<Text> statusFPS;  // "on" or "off" on the settings screen
    float timer = 0;
    int fpsInt = 0;
    bool fpsTrueEndFalse = false;

    // Shows or hides the counter.
    void ActiveitedFps();

protected:
    void Update() override;
};

}  // namespace cr
