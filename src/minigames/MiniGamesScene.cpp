/*
 * Assembles the Mini-games section: it gathers the services, loads the content, builds the three
 * game screens and then one tile per game that opens its screen. Services and content are checked
 * before anything is added to the menu, so an error return leaves the menu untouched. Section and
 * screens take turns: a tile hides the section and shows its screen, and `back` does the reverse.
 */
#include "minigames/MiniGamesScene.h"

#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/Items.h"
#include "minigames/MiniGamesContent.h"
#include "minigames/MiniGamesLookup.h"
#include "minigames/MiniGamesScreens.h"
#include "minigames/MiniGamesUi.h"
#include "online/Connector.h"
#include "platform/Scene.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "ui/MenuShell.h"

namespace cr {
namespace {

struct Game {
    const char* name;
    const char* titleRu;
    const char* titleEn;
    const char* aboutRu;
    const char* aboutEn;
};
// The order must match `screenOf` in BuildMiniGames, which pairs tiles and screens by index.
constexpr Game kGames[] = {
    {"Contracts", "Контракты", "Contracts",
     "Три скина или больше в обмен на один, ценой около их суммы.",
     "Three or more skins for one priced near their sum."},
    {"Craft", "Крафт", "Craft", "Пять скинов за шанс получить выбранный, до 60%.",
     "Five skins for a chance at the one you choose, up to 60%."},
    {"Roulette", "Рулетка", "Roulette", "Скин на цвет колеса: зелёный платит ×100, другие ×2.",
     "A skin on a colour of the wheel: green pays ×100, the others ×2."},
};

// The play listener keeps references to `section` and `screen`, so both objects must live as long
// as the tile's button.
void BuildTile(GameObject& section, const Game& game, float top, GameObject& screen) {
    GameObject& tile = section.AddChild(game.name);
    mgui::PlaceFromTop(tile, top, {1000, 400});
    tile.AddComponent<Image>(ui::kPanel, ui::kPanelRadius).outlineColor = ui::kOutline;
    GameObject& strip = tile.AddChild("Accent");
    strip.rect().Place({0, 0.5f}, {0, 0}, {16, 340}, {0, 0.5f});
    strip.AddComponent<Image>(ui::kAccent, 8);
    Text& title = mgui::Caption(tile, "Title", game.titleRu, game.titleEn, ui::kSectionName,
                                TextAlign::Left, ui::kText, true);
    title.gameObject().rect().Stretch(60, 270, 40, 30);
    Text& about = mgui::Caption(tile, "About", game.aboutRu, game.aboutEn, ui::kBody,
                                TextAlign::TopLeft, ui::kTextSecondary);
    // Two lines of the larger text, clear of the play button below.
    about.gameObject().rect().Stretch(60, 148, 40, 132);
    Button& play = mgui::CaptionButton(tile, "Play", "Играть", "Play");
    // Held by its lower right corner, the button reaches 36 + 110 = 146 up from the tile's bottom,
    // just short of the text's inset of 148.
    play.gameObject().rect().Place({1, 0}, {-40, 36}, {320, 110}, {1, 0});
    play.AddListener([&section, &screen] {
        Drop::PlayClick(section.scene());
        section.SetActive(false);
        screen.SetActive(true);
    });
}

}  // namespace

std::string BuildMiniGames(MenuShell& shell, const std::string& contentDir) {
    Scene& scene = shell.center->scene();
    MiniGamesServices services;
    services.items = FindItems(scene);
    services.inventory = FindInventory(scene);
    // The hub client may be absent: `profil` then stays null, which ReportGame accepts, while the
    // catalogue and the inventory are required.
    if (GameObject* hub = scene.Find("Connecter")) services.profil = hub->GetComponent<Connector>();
    if (!services.items || !services.inventory)
        return "mini-games: the catalogue or the inventory is missing";
    WheelLayout wheel;
    std::vector<int> targets;
    if (auto error = LoadWheelLayout(contentDir + "/roulette.json", wheel); !error.empty())
        return error;
    if (auto error = LoadCraftTargets(contentDir + "/craft.json", *services.items, targets);
        !error.empty())
        return error;

    GameObject& section = *shell.sections[MenuShell::kMiniGames];
    GameObject* center = shell.center;
    // Looks the screens up by name at each call, so it can be handed out before they exist. The
    // names must match those the screen builders give.
    auto hideScreens = [center] {
        for (const char* name : {"MiniGamesContracts", "MiniGamesCraft", "MiniGamesRoulette"})
            if (GameObject* screen = center->FindChild(name)) screen->SetActive(false);
    };
    // Set before the builders run, because they take `services.back` for their back controls. It
    // holds its own copy of `hideScreens`, which is a local of this function.
    services.back = [hideScreens, &section] {
        Drop::PlayClick(section.scene());
        hideScreens();
        section.SetActive(true);
    };
    // Switching sections closes an open game, as it closes every section.
    if (GameObject* bar = shell.canvas->FindChild("BottomBar"))
        for (Button* button : bar->GetComponentsInChildren<Button>())
            button->AddListener(hideScreens);
    GameObject& contracts = BuildContractsScreen(*shell.center, services);
    GameObject& craft = BuildCraftScreen(*shell.center, services, targets);
    GameObject& roulette = BuildRouletteScreen(*shell.center, services, wheel);
    GameObject* screenOf[] = {&contracts, &craft, &roulette};
    // The tiles start at 40, 480 and 920 from the top; with a height of 400 that leaves 40 between
    // them.
    for (std::size_t i = 0; i < std::size(kGames); ++i)
        BuildTile(section, kGames[i], 40 + 440 * static_cast<float>(i), *screenOf[i]);
    return {};
}

}  // namespace cr
