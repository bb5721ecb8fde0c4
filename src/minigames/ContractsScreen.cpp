// The contracts screen: the picker of skins, the sum and the contract button, the result panel
// and the messages.
#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/Items.h"
#include "minigames/Contracts.h"
#include "minigames/MiniGamesScreens.h"
#include "minigames/MiniGamesUi.h"
#include "online/Connector.h"
#include "platform/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

namespace cr {
namespace {

// The picker's top is a fixed number while the hint above it is placed from the header height, so
// a change to either must be checked against the other.
constexpr float kPickerTop = 250, kPickerHeight = 1090;

// One text of the error window. The name becomes the name of the child object, and
// Contracts::ShowMessage switches the child on by that name, so both places must agree.
struct Message {
    const char* name;
    const char* ru;
    const char* en;
};
// These texts repeat the limits of ContractsRules by hand: a change to kMinimumSkins or
// SumAccepted needs new wording here in both languages.
constexpr Message kMessages[] = {
    {"TextEror1", "Для контракта отметьте не меньше трёх скинов.",
     "Mark at least three skins for a contract."},
    {"TextEror2", "Сумма контракта должна быть больше 5 $ и не больше 2500 $.",
     "The contract amount must be above 5 $ and at most 2500 $."},
    {"TextEror3", "В каталоге нет скина с ценой рядом с этой суммой. Отметьте другие скины.",
     "No skin of the catalogue is priced near this amount. Mark other skins."},
};

// Builds the bottom bar with the sum and the contract button. The text is handed to Contracts,
// which rewrites it as cards are marked. The bar is returned because it has to be hidden while a
// result shows.
GameObject& BuildSignBar(GameObject& screen, Contracts& contracts) {
    GameObject& bar = screen.AddChild("SignBar");
    bar.rect().Place({0.5f, 0}, {0, ui::kMargin}, {1000, 200}, {0.5f, 0});
    bar.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
    Text& sum = ui::Label(bar, "Amount", "", ui::kBody, TextAlign::Left, ui::kText, true);
    // The right inset of 400 keeps the sum clear of the button, whose width of 340 and margin of
    // 40 take 380, leaving 20 between them.
    sum.gameObject().rect().Stretch(40, 0, 400, 0);
    contracts.pricentText = sum;
    Button& sign = mgui::CaptionButton(bar, "Sign", "Заключить", "Sign contract");
    sign.gameObject().rect().Place({1, 0.5f}, {-40, 0}, {340, 120}, {1, 0.5f});
    sign.AddListener([&contracts] {
        Drop::PlayClick(contracts.scene());
        contracts.ContractsGo();
    });
    return bar;
}

// Builds the panel that takes the place of the selection after a contract, and leaves it hidden.
// Its handles go into contracts.win and rewardControl, through which Contracts switches the panel
// and the video button.
void BuildResultPanel(GameObject& screen, Contracts& contracts) {
    auto& win = contracts.win;
    GameObject& panel =
        ui::Fill(screen, "PanelWinDrop", ui::kMargin, ui::kMargin, ui::kMargin, ui::kGap);
    panel.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
    win.PanelWinDrop = panel;
    mgui::PlaceFromTop(mgui::Caption(panel, "Title", "Контракт заключён", "Contract signed",
                                     ui::kTitle, TextAlign::Center, ui::kText, true)
                           .gameObject(),
                       60, {900, 100});
    mgui::ResultDisplay(panel, win, 220);
    // Once per contract, as the reward of a rewarded video.
    Button& twice = mgui::CaptionButton(panel, "RewardX2", "Ещё один за видео",
                                        "One more for a video", ui::ButtonStyle::Secondary);
    mgui::PlaceFromTop(twice.gameObject(), 920, {600, 120});
    twice.AddListener([&contracts] {
        Drop::PlayClick(contracts.scene());
        contracts.WatchForRewardX2();
    });
    // Stays hidden until ContractsGo opens the offer, and is hidden again once RewardX2 has given
    // the copy.
    twice.gameObject().SetActive(false);
    contracts.rewardControl = twice.gameObject();
    Button& done = mgui::CaptionButton(panel, "Done", "Отлично", "Great");
    done.gameObject().rect().Place({0.5f, 0}, {0, 60}, {480, 120}, {0.5f, 0});
    // A fresh selection: the picker is filled again from the inventory as it is now.
    GameObject& screenObject = screen;
    done.AddListener([&screenObject] {
        Drop::PlayClick(screenObject.scene());
        mgui::Reopen(screenObject);
    });
    panel.SetActive(false);
}

// Lays the messages over one another in a single window, all switched off, so showing one means
// switching on its child and then the window.
void BuildMessages(GameObject& screen, Contracts& contracts) {
    GameObject& panel = mgui::MessageWindow(screen, "ErrorPanel", {860, 520});
    for (auto& m : kMessages) {
        Text& text = mgui::Caption(panel, m.name, m.ru, m.en, ui::kBody);
        text.gameObject().rect().Stretch(60, 200, 60, 60);
        text.gameObject().SetActive(false);
    }
    // The texts go into the inner panel, but showing and hiding acts on the window round it, so
    // Contracts is given the parent.
    GameObject& window = *panel.parent();
    // Closing hides the messages too, so the next one shows alone.
    panel.FindChild("OK")->GetComponent<Button>()->AddListener([&panel] {
        for (auto& m : kMessages) panel.FindChild(m.name)->SetActive(false);
    });
    contracts.erorContractPanel = window;
}

}  // namespace

GameObject& BuildContractsScreen(GameObject& center, const MiniGamesServices& services) {
    GameObject& screen = ui::Fill(center, "MiniGamesContracts");
    // Switched off before anything is added, so the screen is not active while half built.
    screen.SetActive(false);
    auto& contracts = screen.AddComponent<Contracts>();
    contracts.profil = services.profil;
    mgui::Header(screen, "Контракты", "Contracts").AddListener(services.back);
    Text& hint =
        mgui::Caption(screen, "Hint",
                      "Отметьте три скина или больше: взамен вы получите один скин с ценой "
                      "от половины их суммы до полуторной суммы.",
                      "Mark three or more skins: in return you get one skin priced from half "
                      "their sum up to one and a half times it.",
                      ui::kSmall, TextAlign::Center, ui::kTextSecondary);
    mgui::PlaceFromTop(hint.gameObject(), mgui::kHeaderHeight - 6, {1000, 124});
    GameObject& picker = mgui::Picker(screen, kPickerTop, kPickerHeight, services.inventory,
                                      services.items, Contracts::CardAction);
    contracts.contentPanel = picker;
    // The picker's parent is listed, not the card container itself, so the whole picker goes out
    // of view. TrueEndFalseWinPanel stops after two entries; a third would stay visible beside the
    // result.
    contracts.win.contraktPanel = {*picker.parent(), BuildSignBar(screen, contracts)};
    BuildResultPanel(screen, contracts);
    BuildMessages(screen, contracts);
    return screen;
}

}  // namespace cr
