/*
 * Steps the scene in a loop, looking for a quit before each frame; a limit of 0 runs no frame, a
 * negative one sets no limit.
 */
#include "platform/headless/HeadlessFrontend.h"

#include "platform/Scene.h"
#include "platform/ScriptRunner.h"
#include "platform/Services.h"

namespace cr {

void HeadlessFrontend::Frame(double deltaTime) {
    scene_.Tick(deltaTime);
}

void HeadlessFrontend::RunUntilQuit() {
    for (long n = 0; maxFrames_ < 0 || n < maxFrames_; ++n) {
        if (scene_.services().application.quitRequested()) return;
        Frame(ScriptRunner::kFrameStep);
    }
}

}  // namespace cr
