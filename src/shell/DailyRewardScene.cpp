/*
 * Reads the coins of each day from a JSON file, builds the panel and the notice, and wires both to
 * the outcomes of the daily check. The file is read first, so an error in it returns before any
 * object is made. A granted day runs two actions in order: the coins are paid, then the row is
 * marked and the panel opened. The other outcomes share one notice and differ only in its text.
 * The actions keep references to scene objects, the coins and the preferences, so these must live
 * as long as the reward component can fire.
 */
#include "shell/DailyRewardScene.h"

#include <nlohmann/json.hpp>

#include "items/Coins.h"
#include "online/OnlineWidgets.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/store/AtomicFile.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "shell/DailyReward.h"
#include "shell/DailyRewardComponent.h"
#include "shell/HideAfter.h"
#include "ui/Language.h"
#include "ui/MenuShell.h"
#include "ui/NumberText.h"
#include "ui/Ui.h"

namespace cr {
namespace {

using namespace online_ui;

// A cell and its gap take 136 units, the step used for the cell positions and for both widths.
constexpr float kCellWidth = 124, kCellHeight = 210, kCellGap = 12;

// The parts of a cell that MarkDay changes later; everything else in the cell stays as built.
struct DayCell {
    Image* background = nullptr;
    GameObject* check = nullptr;
};

// One day of the row: its number, a coin and its reward.
DayCell BuildCell(GameObject& row, int index, int coins, float left) {
    GameObject& cell = row.AddChild("Day" + std::to_string(index + 1));
    cell.rect().Place({0, 0.5f}, {left, 0}, {kCellWidth, kCellHeight}, {0, 0.5f});
    DayCell out;
    out.background = &cell.AddComponent<Image>(ui::kRaised, ui::kCardRadius);
    out.background->outlineColor = ui::kOutline;
    out.background->outlineWidth = 3;
    const std::string n = std::to_string(index + 1);
    Caption(cell, "Name", "День " + n, "Day " + n, 12, 40, ui::kSmall, ui::kTextSecondary);
    GameObject& coin = cell.AddChild("Coin");
    coin.rect().Place({0.5f, 0.5f}, {0, 4}, {64, 64});
    coin.AddComponent<Image>("ui/coin");
    Value(cell, "Coins", 150, 44, ui::kSmall, ui::kText, true).SetText(MoneyText(coins));
    // Collected: a tick on the coin's lower right.
    out.check = &cell.AddChild("Check");
    out.check->rect().Place({0.5f, 0.5f}, {30, -18}, {48, 48});
    // A radius of 24 on a 48 unit square rounds it into a disc.
    out.check->AddComponent<Image>(ui::kPositive, 24);
    ui::Label(*out.check, "Tick", "✓", ui::kSmall, TextAlign::Center, ui::kPanel, true);
    out.check->SetActive(false);
    return out;
}

// The granted day in the accent colour, the days before it of this cycle ticked off.
void MarkDay(std::vector<DayCell>& cells, std::size_t today) {
    // Every cell is rewritten, so marks from an earlier grant do not linger. With today = 2 (day
    // 3), cells 0 and 1 get the tick, cell 2 gets the wide accent outline, and later cells go back
    // to plain. At today = 0 no cell is ticked.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i].background->outlineColor = i == today ? ui::kAccent : ui::kOutline;
        cells[i].background->outlineWidth = i == today ? 6 : 3;
        cells[i].check->SetActive(i < today);
    }
}

// A short line under the top bar for the outcomes that pay nothing.
GameObject& BuildNotice(GameObject& canvas, Text*& text) {
    GameObject& notice = canvas.AddChild("DailyRewardNotice");
    notice.rect().Place({0.5f, 1}, {0, -(ui::kTopBar + ui::kGap)}, {1000, 110}, {0.5f, 1});
    auto& background = notice.AddComponent<Image>(ui::kRaised, ui::kPanelRadius);
    background.outlineColor = ui::kOutline;
    background.outlineWidth = 3;
    text = &ui::Label(notice, "Text", "", ui::kSmall, TextAlign::Center, ui::kText);
    text->gameObject().rect().Stretch(ui::kMargin, 0, ui::kMargin, 0);
    notice.AddComponent<HideAfter>();
    notice.SetActive(false);
    return notice;
}

// Returns an event with a single action. The two texts are moved into the action, while the
// objects are captured by reference and must outlive it. The language is looked up when the event
// fires, so a change made after the build still counts.
DailyReward::Event Notice(GameObject& notice, Text& text, const Prefs& prefs, std::string ru,
                          std::string en) {
    return {[&notice, &text, &prefs, ru = std::move(ru), en = std::move(en)] {
        text.SetText(Localized(prefs, ru, en));
        notice.SetActive(false);  // shown afresh, so its timer starts again
        notice.SetActive(true);
    }};
}

}  // namespace

// Returns an empty string on success. On any error `days` keeps what it held before the call.
std::string LoadDailyRewards(const std::string& path, std::vector<int>& days) {
    auto text = ReadWholeFile(path);
    if (!text) return path + " cannot be read";
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next check.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("days") || !j["days"].is_array() || j["days"].empty())
        return path + ": expected {\"days\": [coins of day 1, ...]}";
    std::vector<int> read;
    for (const auto& day : j["days"]) {
        // The type is tested before the value is read, so 5.5 or "5" is refused without a
        // conversion. Reading as long long lets the range check come before the narrowing to int
        // below.
        if (!day.is_number_integer() || day.get<long long>() <= 0 || day.get<long long>() > 1000000)
            return path + ": every day pays a whole number of coins from 1 to 1000000";
        read.push_back(day.get<int>());
    }
    // Reached only when every entry has passed, so a bad entry late in the list cannot leave a
    // half-filled result.
    days = std::move(read);
    return {};
}

std::string BuildDailyReward(MenuShell& shell, Coins& coins, const DailyRewardSetup& setup) {
    std::vector<int> days;
    if (auto error = LoadDailyRewards(setup.rewardsPath, days); !error.empty()) return error;
    const int n = static_cast<int>(days.size());

    // There is one gap fewer than there are cells, hence the subtracted gap. Seven days give 7 *
    // 136 - 12 = 940 units for the row, plus a margin on each side.
    GameObject& panel = ui::Modal(*shell.modals, "DailyRewardPanel",
                                  {n * (kCellWidth + kCellGap) - kCellGap + 2 * ui::kMargin, 760});
    // The panel sits inside the window, and it is the window that is shown and hidden as a whole.
    GameObject& window = *panel.parent();
    Caption(panel, "Title", "Ежедневная награда", "Daily reward", 50, 80, ui::kSectionName,
            ui::kText, true);
    Caption(panel, "Hint", "Заходите каждый день: награда растёт",
            "Come back every day: the reward grows", 140, 60, ui::kSmall, ui::kTextSecondary);
    GameObject& row = panel.AddChild("Days");
    row.rect().Place({0.5f, 1}, {0, -230}, {n * (kCellWidth + kCellGap) - kCellGap, kCellHeight},
                     {0.5f, 1});
    // Shared because the action of each day captures it: the list has to outlive this function,
    // and all days must mark the same cells.
    auto cells = std::make_shared<std::vector<DayCell>>();
    for (int i = 0; i < n; ++i)
        cells->push_back(BuildCell(row, i, days[static_cast<std::size_t>(i)],
                                   static_cast<float>(i) * (kCellWidth + kCellGap)));
    Text& message = Value(panel, "Message", 470, 70, ui::kBody, ui::kAccent, true);
    Action(panel, "OkButton", "Отлично", "Great", 590).AddListener([&window] {
        window.SetActive(false);
    });
    window.SetActive(false);

    // BuildNotice fills this in through its reference parameter, so it must run before the events
    // below dereference the pointer.
    Text* noticeText = nullptr;
    GameObject& notice = BuildNotice(*shell.canvas, noticeText);

    GameObject& object = shell.canvas->AddChild("DailyReward");
    // Both components go on the same object, because DailyReward finds this one with GetComponent
    // when it wakes.
    auto& component = object.AddComponent<DailyRewardComponent>();
    component.serverUri = setup.serverUri;
    auto& reward = object.AddComponent<DailyReward>();
    const Prefs& prefs = object.scene().services().prefs();
    for (int i = 0; i < n; ++i) {
        // Copied into the actions by value, since `days` is gone once this function returns.
        const int amount = days[static_cast<std::size_t>(i)];
        reward.eventsDays.push_back(
            {[&coins, amount] { coins.AddCoins(static_cast<float>(amount)); },
             [cells, i, &message, &window, &prefs, amount] {
                 // The index is the place in the cycle, not the length of the series: with seven
                 // days, the eighth day in a row marks the first cell and reads "Day 1".
                 MarkDay(*cells, static_cast<std::size_t>(i));
                 const std::string number = std::to_string(i + 1);
                 message.SetText(Localized(prefs, "День " + number, "Day " + number) + ": +" +
                                 MoneyText(amount));
                 window.SetActive(true);
             }});
    }
    reward.rewardEarnedToday =
        Notice(notice, *noticeText, prefs, "Сегодняшняя награда уже получена. Приходите завтра!",
               "Today's reward is already yours. Come back tomorrow!");
    reward.notInternetConnection =
        Notice(notice, *noticeText, prefs, "Ежедневная награда: нет связи с сервером времени",
               "Daily reward: no connection to the time server");
    reward.httpError = Notice(notice, *noticeText, prefs,
                              "Ежедневная награда: сервер времени не отвечает как надо",
                              "Daily reward: the time server gave a bad answer");
    return {};
}

}  // namespace cr
