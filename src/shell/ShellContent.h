#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "shell/LoadApp.h"

namespace cr {

// One background colour scheme of the settings screen: a vertical blend from `bottom` to `top`
// (turned by `angle` degrees).
struct BackgroundPreset {
    std::string name;
    Color top, bottom;
    float angle = 0;
};

// Read content/tips.json and content/backgrounds.json; each returns an error text naming the
// file and what is wrong, or empty. Both lists must hold at least one entry.
std::string LoadTips(const std::string& path, std::vector<Tips>& tips);
std::string LoadBackgrounds(const std::string& path, std::vector<BackgroundPreset>& presets);

}  // namespace cr
