// The own profile in the Profile section: the header, the players online, the e-mail
// confirmation, and two views under one title: the statistics and the badges to choose from.
#include "online/Connector.h"
#include "online/OnlineScreens.h"
#include "online/OnlineWidgets.h"
#include "online/ProfileWidgets.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"

namespace cr {
namespace {

using namespace online_ui;
using namespace profile_ui;

// The confirm button above ends at 620 and the title, 100 high, ends at 750, so the views start 20
// below it. Both values are measured from the panel's top.
constexpr float kTitleTop = 650, kViewTop = 770;

void OnlineAndConfirmation(Connector& c, GameObject& panel) {
    // One line: the caption ends left of the centre, the number starts right of it.
    Text& label = Caption(panel, "OnlineLabel", "Игроков в сети", "Players online", 390, 60,
                          ui::kSmall, ui::kTextSecondary);
    Text& online = Value(panel, "Online", 390, 60, ui::kBody, ui::kText, true);
    label.align = TextAlign::Right;
    online.align = TextAlign::Left;
    // Each text is 400 wide and centred 210 from the middle, so the caption covers -410 to -10 and
    // the number 10 to 410, a gap of 20 between them.
    for (Text* text : {&label, &online}) text->gameObject().rect().sizeDelta.x = 400;
    label.gameObject().rect().anchoredPosition.x = -210;
    online.gameObject().rect().anchoredPosition.x = 210;
    c.onlineText = online;

    Button& confirm =
        Action(panel, "ConfirmEmailButton", "Подтвердить e-mail", "Confirm e-mail", 500);
    confirm.AddListener([&c] {
        // Checked at the click and not at build time, because BuildOnlineScreens creates the
        // modals after this panel.
        if (c.panelConfirmEmail) c.panelConfirmEmail->SetActive(true);
    });
    c.bttnConfirmation = confirm.gameObject();
    // Takes the same band as the confirm button, 500 to 620, so the two must not be shown
    // together. It starts hidden, with the button visible.
    Text& confirmed = Caption(panel, "EmailConfirmed", "E-mail подтверждён", "E-mail confirmed",
                              500, 120, ui::kBody, ui::kPositive, true);
    confirmed.gameObject().SetActive(false);
    c.successfulConfirmation = confirmed.gameObject();
}

// How the player's line looks in the chat: pin, name and level.
void SmallCard(Connector& c, GameObject& view) {
    GameObject& card = view.AddChild("SmallProfil");
    card.rect().Place({0.5f, 1}, {0, 0}, {840, 120}, {0.5f, 1});
    card.AddComponent<Image>(ui::kRaised, ui::kCardRadius);
    SmallProfilUI& ui = c.smallProfilUI;
    ui.pin = BadgePicture(card, "Pin", 10, 100, -350);
    Text& nickname = Value(card, "Nickname", 12, 56, ui::kBody, ui::kText, true);
    Text& level = Value(card, "Level", 12, 56, ui::kSmall, ui::kAccent, true);
    Text& xp = Value(card, "Xp", 66, 44, ui::kSmall, ui::kTextSecondary);
    for (Text* text : {&nickname, &level, &xp}) {
        // A width of 660 centred at 60 covers -270 to 390. That leaves the left of the card to the
        // pin and a margin of 30 before the card's right edge at 420.
        text->gameObject().rect().sizeDelta.x = 660;
        text->gameObject().rect().anchoredPosition.x = 60;
    }
    // Nickname and level share one line, so they are aligned to opposite ends of it.
    nickname.align = TextAlign::Left;
    level.align = TextAlign::Right;
    xp.align = TextAlign::Right;
    ui.nickname = nickname;
    ui.lvlText = level;
    ui.xpText = xp;
    ui.sliderLvl = ExperienceBar(card, 78, {420, 24}, -30);
}

// Distance from the parent's top to the object's lower edge: a y of -175 and a height of 300 give
// 475. Correct only for objects anchored and pivoted at the top, with a fixed height.
float Bottom(const GameObject& object) {
    return -object.rect().anchoredPosition.y + object.rect().sizeDelta.y;
}

// The card, then the pins and the stripes of the badge book, scrolled when the book outgrows
// the panel.
GameObject& BadgesView(Connector& c, GameObject& panel) {
    GameObject& view = ui::Fill(panel, "Badges", 0, ui::kGap, 0, kViewTop);
    GameObject& content = view.AddChild("Content");
    // Stretched across the view's width and pinned to its top, so a larger height extends the
    // content downwards. With these anchors, the width of 0 set below means exactly as wide as the
    // view.
    content.rect().SetAnchors({0, 1}, {1, 1});
    content.rect().pivot = {0.5f, 1};
    view.AddComponent<ScrollRect>().content = content;

    SmallCard(c, content);
    Caption(content, "PinsLabel", "Значки", "Pins", 128, 45, ui::kSmall, ui::kTextSecondary);
    // The badge counts are read once, here, so the connector's pin and stripe lists must be filled
    // before the panel is built.
    GameObject& pins = BadgeGrid(content, "Pins", 175, c.pinList.size());
    // The stripes follow the real end of the pin grid, so more pins push them down and do not
    // overlap them.
    const float stripesTop = Bottom(pins);
    Caption(content, "StripesLabel", "Нашивки", "Stripes", stripesTop, 45, ui::kSmall,
            ui::kTextSecondary);
    GameObject& stripes = BadgeGrid(content, "Stripes", stripesTop + 45, c.stripeList.size());
    // The scroll range comes from this height, so it has to be set after the last grid is placed.
    // Anything added below the stripes must be counted here too.
    content.rect().sizeDelta = {0, Bottom(stripes)};
    c.spawnPointPin = pins;
    c.spawnPointStripe = stripes;
    c.pinTemplate = PinCell();
    c.stripeTemplate = StripeCell();
    return view;
}

// The title names the view shown; each view has the button that leads to the other. Choosing a
// badge also returns to the statistics (Connector::SetStatistick).
void Views(Connector& c, GameObject& panel) {
    // Connector::SetStatistick makes the same switch through the handles stored here, so a change
    // to the set of views or buttons has to be made in both places.
    Text& title = Value(panel, "Title", kTitleTop, 100, ui::kSectionName, ui::kText, true);
    title.align = TextAlign::Left;
    title.SetText("Statistics");
    c.textSettingAndStatistic = title;

    GameObject& statistics = ui::Fill(panel, "Statistics", 0, 0, 0, kViewTop);
    StatisticRows(statistics, c.profilUI, 0);
    GameObject& badges = BadgesView(c, panel);
    badges.SetActive(false);
    c.panelStatistic = statistics;
    c.panelSetting = badges;

    Button& toBadges = Action(panel, "BadgesButton", "Значки", "Badges", kTitleTop - 10,
                              ui::ButtonStyle::Secondary, 280);
    Button& toStatistics = Action(panel, "BackButton", "Назад", "Back", kTitleTop - 10,
                                  ui::ButtonStyle::Secondary, 280);
    // Both buttons take the same place, 140 to 420 right of the centre, and only one of them is
    // active at a time.
    for (Button* button : {&toBadges, &toStatistics}) button->rect().anchoredPosition.x = 280;
    toStatistics.gameObject().SetActive(false);
    c.buttonBackProfil = toBadges.gameObject();
    c.buttonBackSetting = toStatistics.gameObject();

    // The captured references lead to scene objects and not to locals of this function, so the
    // copies held by the two listeners stay valid after it returns, for as long as those objects
    // live.
    auto show = [&c, &statistics, &badges, &toBadges, &toStatistics](bool showBadges) {
        statistics.SetActive(!showBadges);
        badges.SetActive(showBadges);
        toBadges.gameObject().SetActive(!showBadges);
        toStatistics.gameObject().SetActive(showBadges);
        if (c.textSettingAndStatistic)
            c.textSettingAndStatistic->SetText(showBadges ? "Badges" : "Statistics");
    };
    toBadges.AddListener([show] { show(true); });
    toStatistics.AddListener([show] { show(false); });
}

}  // namespace

// The panel is built in full and then hidden. The connector receives it as panelProfil, to be
// shown in place of the registration panel.
void BuildProfilePanel(Connector& c, GameObject& section) {
    GameObject& panel =
        ui::Fill(section, "Profil", ui::kMargin, ui::kMargin, ui::kMargin, ui::kMargin);
    panel.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
    Header(panel, c.profilUI, 40);
    OnlineAndConfirmation(c, panel);
    Views(c, panel);
    panel.SetActive(false);
    c.panelProfil = panel;
}

}  // namespace cr
