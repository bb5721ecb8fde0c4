#pragma once

#include <vector>

namespace cr {

class LoadApp;
class SettingsGames;
class UIGradient;
struct BackgroundPreset;
struct MenuShell;

// Builds the settings screen into the Settings section, the FPS counter in the top bar and the
// "SettingsGames" object that carries the preferences and the music. Build it once every other
// sound of the scene exists: the sound volume applies to all of them. The loading screen starts
// the music and takes the stored background at start.
SettingsGames& BuildSettingsSection(MenuShell& shell, const std::vector<BackgroundPreset>& presets,
                                    LoadApp& load, UIGradient& loadBackground);

}  // namespace cr
