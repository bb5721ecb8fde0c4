#include "scene/MainScene.h"

#include "items/Coins.h"
#include "items/InventoryScene.h"
#include "items/ItemsScene.h"
#include "online/OnlineScene.h"
#include "platform/Scene.h"
#include "platform/widgets/Text.h"
#include "shell/MenuShell.h"

namespace cr {

// Service objects first: they wake (in tree order) before the screens that use them.
std::string BuildMainScene(Scene& scene, const SceneConfig& config) {
    ItemsObjects items = BuildItemsObjects(scene, config.contentDir, config.startCoins);
    if (!items.error.empty()) return items.error;
    BuildOnlineObjects(scene, config.hubUrl);
    MenuShell shell = BuildMenuShell(scene);
    items.coins->coinsText = *shell.balance;
    BuildInventorySection(items.coins->gameObject(), shell);
    AddComingSoonPanels(shell);
    return {};
}

}  // namespace cr
