// The roulette screen: the bet ("Choice": the skins and the colours with their odds), the wheel
// ("Roulette") and the message ("Error").
#include <cmath>

#include "items/Drop.h"
#include "items/DropCard.h"
#include "items/Inventory.h"
#include "items/Items.h"
#include "minigames/ChoiceColor.h"
#include "minigames/ChoiceDrop.h"
#include "minigames/MiniGamesContent.h"
#include "minigames/MiniGamesScreens.h"
#include "minigames/MiniGamesUi.h"
#include "minigames/Roulette.h"
#include "minigames/RouletteTwich.h"
#include "minigames/RouletteWheel.h"
#include "minigames/Twich.h"
#include "online/Connector.h"
#include "platform/GameObject.h"
#include "platform/LayoutGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"
#include "ui/NumberText.h"

namespace cr {
namespace {

constexpr float kColorWidth = 320, kColorGap = 24;

// "49.58% · ×2": the chance of the colour and what it pays, as the wheel is laid out.
std::string OddsText(const WheelLayout& wheel, const std::string& color) {
    // Rounds to two decimals of a percent: a colour covering 178.5 degrees has a share of
    // 0.495833, which becomes 4958 and then 49.58.
    const float percent = std::round(wheel.Share(color) * 10000.f) / 100.f;
    // A stake of 1 makes the payout equal to the multiplier.
    return NumberText(percent) + "% · ×" + NumberText(Twich::Payout(color, 1));
}

// The object takes the colour's name from the layout, and Roulette treats the name of the chosen
// object as the colour. "Name" and "True" are fixed as well: ShowBet reads the first and Choose
// switches the second.
void BuildColorButton(GameObject& row, const WheelLayout& wheel, const WheelColor& color,
                      ChoiceColor& choice) {
    GameObject& object = row.AddChild(color.name);
    object.rect().sizeDelta = {kColorWidth, 170};
    auto& backdrop = object.AddComponent<Image>(color.tint, ui::kPanelRadius);
    // The backdrop has to take pointer hits for the button on it to be pressed.
    backdrop.raycastTarget = true;
    backdrop.outlineColor = ui::kOutline;
    backdrop.outlineWidth = 3;
    auto& button = object.AddComponent<Button>();
    Text& name = mgui::Caption(object, "Name", color.ru.c_str(), color.en.c_str(), ui::kBody,
                               TextAlign::Center, ui::kText, true);
    name.gameObject().rect().Stretch(10, 80, 10, 10);
    Text& odds = ui::Label(object, "Odds", OddsText(wheel, color.name), ui::kSmall);
    odds.gameObject().rect().Stretch(10, 16, 10, 96);
    GameObject& mark = ui::Fill(object, "True");
    ui::Outline(mark, ui::kPanelRadius, ui::kAccent, 8);
    mark.SetActive(false);
    choice.color.emplace_back(object);
    // Captures the chooser and the object but not `color`, which belongs to a layout that is a
    // local of BuildMiniGames and is gone when the button is pressed.
    button.AddListener([&choice, &object] {
        Drop::PlayClick(object.scene());
        choice.Color(object);
    });
}

// Builds the betting half of the screen and wires the list into `roulette`: the grid as the
// container and the card template that LoadInventory needs, without which it logs an error and
// fills nothing.
void BuildChoice(GameObject& choice, Roulette& roulette, const MiniGamesServices& services,
                 const WheelLayout& wheel) {
    mgui::Header(choice, "Рулетка", "Roulette").AddListener(services.back);
    Text& hint = mgui::Caption(
        choice, "Hint", "Поставьте скин на цвет. Зелёный платит 100 цен скина, другие цвета — две.",
        "Bet a skin on a colour. Green pays 100 times the skin's price, the other "
        "colours twice.",
        ui::kSmall, TextAlign::Center, ui::kTextSecondary);
    mgui::PlaceFromTop(hint.gameObject(), mgui::kHeaderHeight, {1000, 90});

    GameObject& grid = mgui::CardGrid(choice, "ChoiceDrop", 230, 900, true);
    // The grid was asked for with a viewport, so the scroll view is two parents up.
    GameObject& list = *grid.parent()->parent();
    list.AddComponent<ChoiceDrop>();
    roulette.conteinerDrop = grid;
    roulette.bttnRoulette = {
        "Drop", [](GameObject& card) {
            BuildDropCard(card, true);
            // The listener holds the card and no skin id, because a card is reused for other skins
            // as the list scrolls.
            card.GetComponent<Button>()->AddListener([&card] { ChoiceDrop::CardAction(card); });
        }};

    GameObject& row = choice.AddChild("Colors");
    // One gap fewer than colours: three of them take 3 * 344 - 24 = 1008. The loader insists on
    // "ColorGreen", so a loaded wheel has at least one colour.
    const float width =
        static_cast<float>(wheel.colors.size()) * (kColorWidth + kColorGap) - kColorGap;
    mgui::PlaceFromTop(row, 1160, {width, 170});
    row.AddComponent<RowLayout>().spacing = {kColorGap, 0};
    auto& chooser = row.AddComponent<ChoiceColor>();
    for (auto& color : wheel.colors) BuildColorButton(row, wheel, color, chooser);

    Button& bet = mgui::CaptionButton(choice, "Bet", "Сделать ставку", "Place bet");
    bet.gameObject().rect().Place({0.5f, 0}, {0, ui::kMargin}, {600, 140}, {0.5f, 0});
    bet.AddListener([&roulette] {
        Drop::PlayClick(roulette.scene());
        roulette.MakeBet();
    });
}

// Starts empty and hidden, as there is no result to show before a spin.
Text& ResultLine(GameObject& wheelScreen, const char* name, float top, float size) {
    Text& text = ui::Label(wheelScreen, name, "", size, TextAlign::Center, ui::kText, true);
    mgui::PlaceFromTop(text.gameObject(), top, {1000, 80});
    text.gameObject().SetActive(false);
    return text;
}

// Builds the wheel half and links its parts both ways: the spinner knows the bet and the wheel,
// and the wheel knows the spinner. The lines and buttons have to exist before they are put into
// the lists the two components hold.
void BuildWheelScreen(GameObject& wheelScreen, GameObject& screen, Roulette& roulette,
                      const MiniGamesServices& services, const WheelLayout& layout) {
    auto& spinner = wheelScreen.AddComponent<RouletteTwich>();
    spinner.profil = services.profil;
    spinner.rouletteScript = roulette;
    Button& back = mgui::Header(wheelScreen, "Рулетка", "Roulette");
    // Closing and reopening the screen runs Roulette's OnDisable, which clears the bet and returns
    // to "Choice"; with a spin pending, OnEnable turns to the wheel again.
    back.AddListener([&screen] { mgui::Reopen(screen); });

    Text& bet = ui::Label(wheelScreen, "Bet", "", ui::kBody, TextAlign::Center, ui::kTextSecondary);
    mgui::PlaceFromTop(bet.gameObject(), mgui::kHeaderHeight, {1000, 70});
    roulette.betText = bet;
    // Given the same layout as OddsText, so the odds on the buttons describe the sectors of this
    // wheel.
    RouletteWheel wheel = BuildRouletteWheel(wheelScreen, layout, {0, 150}, 400);
    spinner.twich = *wheel.twich;
    wheel.twich->rouletteTwich = spinner;
    Text& headline = ResultLine(wheelScreen, "Headline", 1070, ui::kTitle);
    Text& amount = ResultLine(wheelScreen, "Amount", 1160, ui::kBody);
    wheel.twich->WinEndLose = {headline, amount};

    Button& spin = mgui::CaptionButton(wheelScreen, "Spin", "Крутить", "Spin");
    spin.gameObject().rect().Place({0.5f, 0}, {0, ui::kMargin}, {600, 140}, {0.5f, 0});
    spin.AddListener([&spinner] {
        Drop::PlayClick(spinner.scene());
        spinner.Twich();
    });
    Button& again = mgui::CaptionButton(wheelScreen, "Again", "Новая ставка", "New bet");
    // Takes the very place of the spin button, so the two are not meant to be visible together;
    // this one starts hidden.
    again.gameObject().rect().Place({0.5f, 0}, {0, ui::kMargin}, {600, 140}, {0.5f, 0});
    again.AddListener([&screen] {
        Drop::PlayClick(screen.scene());
        mgui::Reopen(screen);
    });
    again.gameObject().SetActive(false);
    spinner.interactableBttn = {spin, back};
    spinner.objAvtive = {spin.gameObject(), again.gameObject(), headline.gameObject(),
                         amount.gameObject()};
}

}  // namespace

GameObject& BuildRouletteScreen(GameObject& center, const MiniGamesServices& services,
                                const WheelLayout& wheel) {
    GameObject& screen = ui::Fill(center, "MiniGamesRoulette");
    // Hidden before anything is added and left so; the play button of its tile shows it.
    screen.SetActive(false);
    auto& roulette = screen.AddComponent<Roulette>();
    roulette.item = services.items;
    roulette.inventory = services.inventory;
    GameObject& choice = ui::Fill(screen, "Choice");
    BuildChoice(choice, roulette, services, wheel);
    GameObject& wheelScreen = ui::Fill(screen, "Roulette");
    BuildWheelScreen(wheelScreen, screen, roulette, services, wheel);
    // With "Choice" visible and the wheel hidden, the screen starts in the state that OnDisable
    // restores.
    wheelScreen.SetActive(false);
    GameObject& message = mgui::MessageWindow(screen, "Error", {860, 460});
    // The label must be called "Text" and sit in the returned panel, since ShowMessage looks for
    // "Panel/Text" under "Error".
    ui::Label(message, "Text", "", ui::kBody).gameObject().rect().Stretch(60, 200, 60, 60);
    return screen;
}

}  // namespace cr
