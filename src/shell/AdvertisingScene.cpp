/*
 * Builds what the player sees of advertising: the video button, the notice that no video is ready,
 * the consent and rating windows, the full-screen spot and the group row in the settings.
 * BuildAdvertising creates the Advertising component first, since the button and the row capture
 * it in their listeners. The consent and rating logic sits on a separate Prompts object, and each
 * component gets a handle to its window. The windows start hidden, and the returned pointers refer
 * to components that live in the scene.
 */
#include "shell/AdvertisingScene.h"

#include "items/Drop.h"
#include "online/OnlineWidgets.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/ads/AdPlayer.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "shell/Advertising.h"
#include "shell/MenuShell.h"
#include "shell/PrivacyPolicy.h"
#include "shell/SettingsRow.h"
#include "shell/VoteMerket.h"
#include "ui/Language.h"
#include "ui/Ui.h"

namespace cr {
namespace {

using namespace online_ui;

constexpr float kVideoButtonWidth = 190, kVideoButtonGap = 16, kBalanceWidth = 400;

// Beside the balance pill; the section name gives it room.
void BuildVideoButton(MenuShell& shell, Advertising& ads) {
    GameObject& bar = *shell.topBar;
    // Distance from the bar's right edge to the button: the margin, the 400-wide balance and a gap
    // of 16.
    const float right = ui::kMargin + kBalanceWidth + kVideoButtonGap;
    Button& video =
        ui::MakeButton(bar, "VideoReward", "▶ +5 $", ui::ButtonStyle::Primary, ui::kSmall);
    video.rect().Place({1, 0.5f}, {-right, 0}, {kVideoButtonWidth, 96}, {1, 0.5f});
    video.AddListener([&ads] {
        Drop::PlayClick(ads.scene());
        ads.ShowRewardedVideo(false);
    });
    // The name's right inset adds the button and one more gap: margin + 400 + 16 + 190 + 16, so it
    // ends 16 short of the button.
    if (GameObject* name = bar.FindChild("SectionName"))
        name->rect().Stretch(ui::kMargin, 0, right + kVideoButtonWidth + kVideoButtonGap, 0);
}

GameObject& BuildNotReadyNotice(GameObject& modals) {
    GameObject& panel = ui::Modal(modals, "NoVideoReady", {860, 560});
    // The modal helper returns the inner panel. Its parent is the whole window, and that is what
    // must be switched on and off, or the rest of it would stay on screen.
    GameObject& window = *panel.parent();
    Caption(panel, "Title", "Видео не готово", "No video ready", 50, 80, ui::kSectionName,
            ui::kText, true);
    Caption(panel, "Text", "Сейчас нет видео для показа. Попробуйте чуть позже.",
            "There is no video to show right now. Try again in a little while.", 160, 180,
            ui::kBody, ui::kTextSecondary);
    Action(panel, "OkButton", "Понятно", "OK", 400).AddListener([&window] {
        Drop::PlayClick(window.scene());
        window.SetActive(false);
    });
    // Stays hidden until Advertising is asked for a video while none is loaded.
    window.SetActive(false);
    return window;
}

PrivacyPolicy& BuildConsentPanel(GameObject& modals, GameObject& prompts,
                                 const AdsSettings& settings) {
    // The component sits on Prompts and not on its window, so hiding the window does not switch
    // the component off with it.
    auto& privacy = prompts.AddComponent<PrivacyPolicy>();
    privacy.privacyUrl = settings.privacyUrl;
    GameObject& panel = ui::Modal(modals, "PanelPrivacyPolicy", {900, 980});
    Caption(panel, "Title", "Ваши данные", "Your data", 50, 80, ui::kSectionName, ui::kText, true);
    Caption(panel, "Text",
            "Игра показывает видео за награду. Сеть рекламы узнаёт только ваш ответ: "
            "согласны ли вы с её политикой конфиденциальности. Ответ можно дать один раз.",
            "The game shows videos for rewards. The ad network learns only your answer: whether "
            "you accept its privacy policy. You answer once.",
            160, 360, ui::kBody, ui::kTextSecondary);
    Action(panel, "PolicyLink", "Политика конфиденциальности", "Privacy policy", 530,
           ui::ButtonStyle::Ghost, 700)
        .AddListener([&privacy] { privacy.OpenPrivacyPolicy(); });
    Action(panel, "Accept", "Принять", "Accept", 660).AddListener([&privacy] {
        Drop::PlayClick(privacy.scene());
        privacy.AcceptAndOptOutThePrivacyPolicy(true);
    });
    // Declining is an answer as well: Advertising starts the network with either value, passing it
    // along.
    Action(panel, "Decline", "Отказаться", "Decline", 810, ui::ButtonStyle::Secondary)
        .AddListener([&privacy] {
            Drop::PlayClick(privacy.scene());
            privacy.AcceptAndOptOutThePrivacyPolicy(false);
        });
    GameObject& window = *panel.parent();
    // The handle is how the component reaches the window, which is built hidden.
    privacy.PanelPrivacyPolicy = window;
    window.SetActive(false);
    return privacy;
}

VoteMerket& BuildRatingPanel(GameObject& modals, GameObject& prompts, const AdsSettings& settings) {
    auto& vote = prompts.AddComponent<VoteMerket>();
    vote.storeAppId = settings.storeAppId;
    vote.timeVote = settings.timeVote;
    GameObject& panel = ui::Modal(modals, "VoteMarket", {900, 760});
    Caption(panel, "Title", "Нравится игра?", "Enjoying the game?", 50, 80, ui::kSectionName,
            ui::kText, true);
    Caption(panel, "Text", "Оцените её в магазине: это очень нам поможет.",
            "Rate it in the store: it helps us a lot.", 160, 140, ui::kBody, ui::kTextSecondary);
    constexpr int kStars = 5;
    constexpr float kStar = 130, kStarGap = 20;
    for (int x = 1; x <= kStars; ++x) {
        Button& star = ui::MakeButton(panel, "Rate" + std::to_string(x), "★",
                                      ui::ButtonStyle::Secondary, ui::kTitle);
        // Centres the row on the third star: steps of 150 give -300, -150, 0, 150 and 300. The 3
        // is the middle of five, so it has to change together with kStars.
        const float offset = (static_cast<float>(x) - 3) * (kStar + kStarGap);
        star.rect().Place({0.5f, 1}, {offset, -340}, {kStar, kStar}, {0.5f, 1});
        if (Text* label = star.Label()) label->color = ui::kAccent;
        // x is captured by value, so each star keeps its own rating after the loop has moved on;
        // vote is a reference to the component and not to a local object.
        star.AddListener([&vote, x] { vote.Vote(x); });
    }
    Action(panel, "Later", "Позже", "Later", 560, ui::ButtonStyle::Ghost).AddListener([&vote] {
        Drop::PlayClick(vote.scene());
        vote.CloseVote();
    });
    GameObject& window = *panel.parent();
    vote.panelVoteMarket = window;
    window.SetActive(false);
    return vote;
}

// Above everything, the canvas included: nothing but the spot can be pressed while it plays.
AdPlayer& BuildPlayer(Scene& scene) {
    // The player sits on the outer object and gets the inner Screen as a handle, so the screen can
    // be switched off while the player stays active.
    GameObject& root = ui::Fill(scene.root(), "AdPlayer");
    auto& player = root.AddComponent<AdPlayer>();
    GameObject& screen = ui::Fill(root, "Screen");
    // raycastTarget is off by default; without it, taps on the dark background would reach the
    // menu behind.
    screen.AddComponent<Image>(Color::Hex(0x0B0C11)).raycastTarget = true;
    player.screen = screen;

    GameObject& stage = screen.AddChild("Stage");
    stage.rect().Place({0.5f, 0.5f}, {0, 180}, {960, 720});
    stage.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
    GameObject& picture = stage.AddChild("Picture");
    // Smaller than the 960 by 720 stage, which leaves a frame of 30 at the sides and 40 above and
    // below.
    picture.rect().sizeDelta = {900, 640};
    player.picture = picture.AddComponent<Image>();

    Text& caption =
        ui::Label(screen, "Caption", "", ui::kTitle, TextAlign::Center, ui::kText, true);
    caption.gameObject().rect().Place({0.5f, 0.5f}, {0, -380}, {960, 260});
    player.caption = caption;
    Text& brand = ui::Label(screen, "Brand", "Caseroll", ui::kSectionName, TextAlign::Center,
                            ui::kAccent, true);
    brand.gameObject().rect().Place({0.5f, 0}, {0, 140}, {800, 80}, {0.5f, 0});

    GameObject& timer = screen.AddChild("Countdown");
    timer.rect().Place({0, 1}, {ui::kMargin, -ui::kMargin}, {120, 120}, {0, 1});
    // A radius of 60, half of the 120 side, turns the square into a circle.
    timer.AddComponent<Image>(ui::kRaised, 60);
    player.countdown =
        ui::Label(timer, "Seconds", "", ui::kBody, TextAlign::Center, ui::kText, true);
    Text& tag =
        ui::Label(screen, "Tag", "Реклама", ui::kSmall, TextAlign::Left, ui::kTextSecondary);
    // The 150 clears the 120-wide countdown with 30 to spare, and the extra 30 down centres the
    // 60-high tag on the countdown's 120.
    tag.gameObject().rect().Place({0, 1}, {ui::kMargin + 150, -ui::kMargin - 30}, {300, 60},
                                  {0, 1});
    tag.gameObject().AddComponent<Language>("Реклама", "Ad");

    Button& close = ui::MakeButton(screen, "Close", "✕", ui::ButtonStyle::Secondary);
    close.rect().Place({1, 1}, {-ui::kMargin, -ui::kMargin}, {120, 120}, {1, 1});
    close.AddListener([&player] { player.Close(); });

    player.sound = root.AddComponent<AudioSource>("sounds/music");
    Prefs& prefs = scene.services().prefs();
    // Language and volume are given as functions, not values, so a setting changed after the build
    // counts at the next call. A volume never stored means full, while a stored 0 stays silent.
    player.russian = [&prefs] { return IsRussian(prefs); };
    // The spot's sound follows the music volume of the settings.
    player.volume = [&prefs] { return prefs.HasKey("music") ? prefs.GetFloat("music") : 1.0f; };
    return player;
}

// The last row of the settings list.
void BuildGroupRow(MenuShell& shell, Advertising& ads) {
    GameObject* list = shell.sections[MenuShell::kSettings]->Find("Viewport/List");
    // Without the settings list there is no group row; the rest of the advertising is built all
    // the same.
    if (!list) return;
    GameObject& controls =
        SettingsRow(*list, kGroupPageRow, "GroupPage", "Сообщество", "Community");
    Button& open =
        ui::MakeButton(controls, "OpenGroup", "Our group", ui::ButtonStyle::Secondary, ui::kSmall);
    open.rect().Place({1, 0.5f}, {0, 0}, {400, 96}, {1, 0.5f});
    // The Language component takes the Russian text first, then the English one.
    if (Text* label = open.Label())
        label->gameObject().AddComponent<Language>("Наша группа", "Our group");
    open.AddListener([&ads] {
        Drop::PlayClick(ads.scene());
        ads.VkGroups();
    });
}

}  // namespace

AdsObjects BuildAdvertising(MenuShell& shell, GameObject& camera, const AdsSettings& settings) {
    AdsObjects built;
    // The key is static and is read when the consent answer starts the network, so it is set
    // before the component exists.
    Advertising::appKey = settings.appKey;
    // The camera object must be the one holding the coins and the inventory: paying a reward finds
    // them on "Camera".
    auto& ads = camera.AddComponent<Advertising>();
    ads.groupUrl = settings.groupUrl;
    ads.notReadyRewardVideo = BuildNotReadyNotice(*shell.modals);
    built.advertising = &ads;
    BuildVideoButton(shell, ads);
    BuildGroupRow(shell, ads);
    // Consent and rating share this object under the canvas, apart from the modals that they open.
    GameObject& prompts = shell.canvas->AddChild("Prompts");
    built.privacy = &BuildConsentPanel(*shell.modals, prompts, settings);
    built.vote = &BuildRatingPanel(*shell.modals, prompts, settings);
    built.player = &BuildPlayer(shell.canvas->scene());
    return built;
}

}  // namespace cr
