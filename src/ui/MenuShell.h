#pragma once

#include <array>

#include "platform/Handle.h"

namespace cr {

class GameObject;
class Text;
class UIGradient;

// The frame every screen lives in: the top bar with the section name and the balance, the
// sections between the bars, and the bottom bar that switches them.
struct MenuShell {
    enum Section { kCases, kInventory, kMiniGames, kProfile, kChat, kSettings, kSectionCount };

    GameObject* canvas = nullptr;
    GameObject* center = nullptr;  // "Canvas/Center": holds the sections and the mini-game screens
    GameObject* modals = nullptr;  // above everything: windows, messages, notices
    GameObject* topBar = nullptr;
    Text* balance = nullptr;  // the wallet's label
    // Behind everything; the settings recolour it.
    UIGradient* background = nullptr;
    std::array<GameObject*, kSectionCount> sections{};
};

}  // namespace cr
