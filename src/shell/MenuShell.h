#pragma once

#include "ui/MenuShell.h"

namespace cr {

class Scene;

// Builds the frame with the shell's section switcher in its bottom bar.
MenuShell BuildMenuShell(Scene& scene);
// Fills every section that no subsystem has filled with an honest "coming soon" panel.
void AddComingSoonPanels(MenuShell& shell);

}  // namespace cr
