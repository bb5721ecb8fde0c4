#pragma once

#include <vector>

#include "shell/LoadApp.h"

namespace cr {

class Scene;
class UIGradient;

// The loading screen, full-screen under the scene root. Build it before every object whose text
// follows the language: it wakes first and a first launch has chosen the language by the time
// those texts are filled. It comes to the front of the scene by itself.
struct LoadScreen {
    LoadApp* loadApp = nullptr;
    UIGradient* background = nullptr;
};

LoadScreen BuildLoadScreen(Scene& scene, std::vector<Tips> tips);

}  // namespace cr
