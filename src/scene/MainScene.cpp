/*
 * Assembles the main scene in one pass, loading content between the building steps. Objects made
 * early are handed to later steps: the item store to the cases, the connector to the online
 * screens, the shell's sections and modals to nearly everything after them, so the steps cannot be
 * reordered freely. The first content error ends the build and is returned, with whatever was
 * built until then still in the scene.
 */
#include "scene/MainScene.h"

#include "cases/CaseCards.h"
#include "cases/CaseContent.h"
#include "cases/CasesScene.h"
#include "cases/OpenCase.h"
#include "chat/ChatScene.h"
#include "items/Coins.h"
#include "items/Inventory.h"
#include "items/InventoryScene.h"
#include "items/ItemsScene.h"
#include "items/LuckLedger.h"
#include "minigames/MiniGamesScene.h"
#include "online/Connector.h"
#include "online/OnlineScene.h"
#include "online/OnlineScreens.h"
#include "platform/Scene.h"
#include "platform/http/Url.h"
#include "platform/install/InstallDirs.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "shell/Advertising.h"
#include "shell/AdvertisingScene.h"
#include "shell/DailyRewardScene.h"
#include "shell/InspectionScene.h"
#include "shell/LoadScreen.h"
#include "shell/LuckScene.h"
#include "shell/MenuShell.h"
#include "shell/PromoCodeScene.h"
#include "shell/SettingsRow.h"
#include "shell/SettingsScene.h"
#include "shell/ShellContent.h"

namespace cr {

std::string WebOrigin(const SceneConfig& config) {
    if (!config.webUrl.empty()) {
        // Callers append paths such as "/time", so trailing slashes are cut to avoid a double one.
        std::string url = config.webUrl;
        while (!url.empty() && url.back() == '/') url.pop_back();
        return url;
    }
    auto hub = Url::Parse(config.hubUrl);
    if (!hub) return "http://127.0.0.1:5000";
    // Only scheme and authority are kept; the hub's own path is dropped.
    return (hub->Secure() ? "https://" : "http://") + hub->Authority();
}

namespace {

// "Inspect" on the pictures of the selling window and of the prize panel.
void AddInspectControls(InventorySection& inventory, OpenCase& prize, InspectionOpener& opener) {
    if (GameObject* frame =
            inventory.sellingWindow ? inventory.sellingWindow->Find("Panel/Frame") : nullptr) {
        Ref<Inventory> store = *inventory.inventory;
        // The card is looked up when the function is called, not now, so it is the one on sale at
        // that moment. The Ref is tested first and yields null once the inventory is gone.
        AddInspectButton(*frame, opener, [store]() -> const GameObject* {
            return store ? store->sellingCard() : nullptr;
        });
    }
    if (prize.winObj.DropWinSpriteColor) {
        Ref<OpenCase> roll = prize;
        AddInspectButton(
            prize.winObj.DropWinSpriteColor->gameObject(), opener,
            [roll]() -> const GameObject* { return roll ? roll->winObjectCell() : nullptr; });
    }
}

}  // namespace

std::string DefaultContentDir() {
    return (ShareDir("caseroll") / "content").string();
}

std::string BuiltAdAppKey() {
    // A macro that the build has to define.
    return CASEROLL_AD_APP_KEY;
}

// Service objects first: they wake (in tree order) before the screens that use them.
std::string BuildMainScene(Scene& scene, const SceneConfig& config) {
    ItemsObjects items = BuildItemsObjects(scene, config.contentDir, config.startCoins);
    if (!items.error.empty()) return items.error;
    std::vector<CaseContent> cases;
    // Cases are loaded against the items built above, so the items must come first.
    if (auto error = LoadCases(config.contentDir + "/cases.json", *items.items, cases);
        !error.empty())
        return error;
    std::vector<Tips> tips;
    std::vector<BackgroundPreset> backgrounds;
    if (auto error = LoadTips(config.contentDir + "/tips.json", tips); !error.empty()) return error;
    if (auto error = LoadBackgrounds(config.contentDir + "/backgrounds.json", backgrounds);
        !error.empty())
        return error;
    // Before the screens in the tree: a first launch chooses the language before any text is
    // filled.
    LoadScreen load = BuildLoadScreen(scene, std::move(tips));
    // The case strip's speed and the prize ray are in world units.
    scene.SetLayoutUnitsPerWorldUnit(kLayoutUnitsPerWorldUnit);
    // Button listeners below capture this reference, so the connector has to live as long as those
    // buttons do.
    Connector& connector =
        BuildOnlineObjects(scene, {config.hubUrl, config.clientVersion, config.storeAppId});
    if (auto error = LoadBadgeLists(config.contentDir + "/badges.json", connector.pinList,
                                    connector.stripeList);
        !error.empty())
        return error;
    MenuShell shell = BuildMenuShell(scene);
    // The wallet was built before the shell existed, so its balance label can only be linked here.
    items.coins->coinsText = *shell.balance;
    CasesSection casesSection = BuildCasesSection(shell, cases, connector);
    InventorySection inventory = BuildInventorySection(items.coins->gameObject(), shell);
    ShowRollsFinishedAtStart(casesSection, *inventory.inventory);
    BuildOnlineScreens(connector, *shell.sections[MenuShell::kProfile], *shell.modals);
    BuildLuckPanel(shell, items.coins->gameObject().AddComponent<LuckLedger>());
    // Entering the Profile section shows the profile when online, else the login.
    auto* profile = scene.Find("/Canvas/BottomBar/ProfileButton");
    // The button may be absent. The pointer is also captured for the chat's sign-in card, which
    // tests it again before use.
    if (profile)
        profile->GetComponent<Button>()->AddListener([&connector] { connector.OpenProfil(); });
    // Entering the Chat section shows the chat when online; its sign-in card leads to Profile.
    if (auto* chat = scene.Find("/Canvas/BottomBar/ChatButton")) {
        BuildChatSection(connector, *shell.sections[MenuShell::kChat], *chat, [profile] {
            if (profile) profile->GetComponent<Button>()->Click();
        });
        // Added after the chat section is built, so OpenChat has a section to show when the button
        // is pressed.
        chat->GetComponent<Button>()->AddListener([&connector] { connector.OpenChat(); });
    }
    if (auto error = BuildMiniGames(shell, config.contentDir); !error.empty()) return error;
    BuildSettingsSection(shell, backgrounds, *load.loadApp, *load.background);
    // One origin serves the daily reward's time, the promo codes and the skin pictures.
    const std::string web = WebOrigin(config);
    if (auto error = BuildDailyReward(shell, *items.coins,
                                      {config.contentDir + "/daily_rewards.json", web + "/time"});
        !error.empty())
        return error;
    // The promo code row goes under the last row of the settings list.
    PromokodInternet& promo = BuildPromoCodes(*shell.canvas, *shell.modals, web);
    // Without the list the codes are still built but get no row.
    if (GameObject* list = shell.sections[MenuShell::kSettings]->Find("Viewport/List"))
        BuildPromoCodePanel(*list, promo, kPromoCodeRow);
    InspectionOpener& inspection = BuildInspection(*shell.modals, *items.items, web + "/skins/");
    AddInspectControls(inventory, *casesSection.panel, inspection);
    // Advertising goes on the wallet's object, because it pays by looking up the coins and the
    // inventory beside it.
    AdsObjects ads = BuildAdvertising(
        shell, items.coins->gameObject(),
        {config.adAppKey, config.privacyUrl, config.groupUrl, config.storeAppId, config.timeVote});
    // The capture binds to the component itself, not to the local `ads`, which is gone by the time
    // the function runs. Passing true makes a video watched to the end pay through the inventory's
    // doubled sale instead of the five coins.
    OfferDoubledSale(inventory,
                     [&advertising = *ads.advertising] { advertising.ShowRewardedVideo(true); });
    AddComingSoonPanels(shell);
    return {};
}

}  // namespace cr
