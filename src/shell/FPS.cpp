/*
 * Counts updates and writes the count out once at least a second of frame time has gathered.
 */
#include "shell/FPS.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/widgets/Text.h"

namespace cr {

void FPS::Update() {
    ++fpsInt;
    timer += static_cast<float>(services().time.deltaTime());
    if (timer < 1) return;
    if (Fps) Fps->SetText(std::to_string(fpsInt));
    // Time beyond the full second is dropped, so each window starts from zero.
    timer = 0;
    fpsInt = 0;
}

void FPS::ActiveitedFps() {
    fpsTrueEndFalse = !fpsTrueEndFalse;
    gameObject().SetActive(fpsTrueEndFalse);
    if (statusFPS) statusFPS->SetText(fpsTrueEndFalse ? "on" : "off");
}

}  // namespace cr
