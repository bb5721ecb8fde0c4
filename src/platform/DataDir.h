#pragma once

#include <filesystem>

namespace cr {

// The per-application data folder where every file of the player lives:
// $XDG_DATA_HOME/Caseroll/caseroll, else ~/.local/share/Caseroll/caseroll (where SDL's
// SDL_GetPrefPath puts it too).
std::filesystem::path DefaultDataDir();

}  // namespace cr
