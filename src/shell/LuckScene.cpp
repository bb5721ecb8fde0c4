/*
 * Adds a hidden panel among the modals and a button in the Profile section that fills and shows
 * it. A press creates a temporary LuckView, which clears the panel's body and lays the ledger's
 * figures out again from top to bottom. Its helpers share one running offset, so the order of the
 * calls in Build is the order on screen. The view only reads the ledger, and the figures stay as
 * they were at the press until the button is used again.
 */
#include "shell/LuckScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "items/CloseControl.h"
#include "items/Drop.h"
#include "items/Items.h"
#include "items/LuckLedger.h"
#include "items/RarityMark.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"
#include "ui/MenuShell.h"
#include "ui/NumberText.h"
#include "ui/Ui.h"

namespace cr {
namespace {

constexpr float kWidth = 900, kLine = 56, kChartHeight = 210;

struct Words {
    const char* ru;
    const char* en;
};
// Indexed by the ledger's game number alongside book.games, so the order must follow that
// numbering and there must be an entry for every index below kGameCount, or Build reads past the
// end.
constexpr Words kGames[] = {
    {"Кейсы", "Cases"}, {"Контракты", "Contracts"}, {"Крафт", "Craft"}, {"Рулетка", "Roulette"}};

// Expected counts are sums of chances and rarely whole, so one decimal is kept: 3.27 reads "3.3".
std::string Count(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The verdict's numeric value is the index, so this table must keep the order of the enumerators.
// It is static because the function returns a reference into it.
const Words& VerdictWords(LuckLedger::Verdict verdict) {
    static constexpr Words kVerdicts[] = {{"пока мало данных", "too few to tell"},
                                          {"обычная удача", "normal luck"},
                                          {"везёт больше обычного", "luckier than usual"},
                                          {"везёт меньше обычного", "less lucky than usual"}};
    return kVerdicts[static_cast<int>(verdict)];
}

// The panel's content, rebuilt each time it opens.
class LuckView {
public:
    // The item catalogue is looked up by object name and may be absent; catalogue_ then stays null
    // and the rarity chart falls back to a neutral colour.
    LuckView(GameObject& body, const LuckLedger& ledger)
        : body_(body), ledger_(ledger), prefs_(body.scene().services().prefs()) {
        if (GameObject* list = body.scene().Find("ItemsList"))
            catalogue_ = list->GetComponent<Items>();
    }

    // Call it once per view: top_ starts at zero with a new LuckView and is not reset here, so a
    // second call would lay its bands out below the first ones.
    void Build() {
        for (GameObject& child : body_.children()) body_.scene().Destroy(child);
        const LuckLedger::Book& book = ledger_.book();
        Line("Opened", Say("Открыто кейсов: ", "Cases opened: ") + std::to_string(book.casesOpened),
             ui::kText, true);
        // A negative bestId means no prize has been won yet, and a dash stands in for the name and
        // price.
        Line("Best",
             Say("Лучший приз: ", "Best prize: ") +
                 (book.bestId < 0 ? "—" : book.bestName + ", " + CentsText(book.bestPrice)),
             ui::kAccent);
        top_ += 16;
        Row("GamesHead", {Say("Игра", "Game"), Say("Потрачено", "Spent"), Say("Получено", "Won")},
            ui::kTextSecondary);
        for (int g = 0; g < LuckLedger::kGameCount; ++g) {
            const auto& coins = book.games[static_cast<std::size_t>(g)];
            Row("Game" + std::to_string(g),
                {Say(kGames[g].ru, kGames[g].en), CentsText(coins.spent), CentsText(coins.won)},
                ui::kText);
        }
        top_ += 16;
        // Rarities are numbered from 1, as Judge, RarityWordsOf and the catalogue expect, while
        // the ledger's array starts at 0, hence the r - 1.
        for (int r = 1; r <= LuckLedger::kRarities; ++r) {
            const auto& count = book.rarities[static_cast<std::size_t>(r - 1)];
            const Words& verdict = VerdictWords(ledger_.Judge(r));
            // With 3 got and 2.5 expected, English reads "3 of 2.5 expected". Russian has that
            // word before the number, so its last piece is empty.
            Line("Rarity" + std::to_string(r),
                 Say(RarityWordsOf(r).ru, RarityWordsOf(r).en) + ": " + std::to_string(count.got) +
                     Say(" из ожидаемых ", " of ") + Count(count.expected) + Say("", " expected") +
                     " — " + Say(verdict.ru, verdict.en),
                 ui::kText, false, TwoLines());
        }
        top_ += 16;
        RarityChart(book);
        BalanceChart(book);
    }

private:
    std::string Say(const char* ru, const char* en) const { return Localized(prefs_, ru, en); }

    // Takes the next full-width strip of the body and moves the offset past it. Two lines of 56
    // sit at 0 and -56; after a gap of 16 the next band starts at -128.
    GameObject& Band(const std::string& name, float height) {
        GameObject& band = body_.AddChild(name);
        band.rect().Place({0.5f, 1}, {0, -top_}, {kWidth, height}, {0.5f, 1});
        top_ += height;
        return band;
    }

    // A verdict line may wrap once, in the larger text above all.
    float TwoLines() const { return std::max(kLine, 2.4f * ui::TextSize(body_, ui::kSmall)); }

    void Line(const std::string& name, std::string text, Color color, bool bold = false,
              float height = kLine) {
        GameObject& band = Band(name, height);
        ui::Label(band, "Text", std::move(text), ui::kSmall, TextAlign::Left, color, bold);
    }

    void Row(const std::string& name, std::array<std::string, 3> cells, Color color) {
        GameObject& band = Band(name, kLine);
        // Offsets and widths must add up to kWidth: the last column starts at 640 and is 260 wide,
        // ending at 900.
        constexpr float kColumns[] = {0, 380, 640}, kWidths[] = {380, 260, 260};
        for (std::size_t i = 0; i < cells.size(); ++i) {
            auto& label = ui::Label(band, "Cell" + std::to_string(i), std::move(cells[i]),
                                    ui::kSmall, i == 0 ? TextAlign::Left : TextAlign::Right, color);
            label.gameObject().rect().Place({0, 0.5f}, {kColumns[i], 0}, {kWidths[i], kLine},
                                            {0, 0.5f});
        }
    }

    // Lays out a caption, an empty card and the gap below it. The callers draw inside the returned
    // card, measuring from its bottom left corner.
    GameObject& Chart(const std::string& name, const char* ru, const char* en) {
        Line(name + "Caption", Say(ru, en), ui::kTextSecondary);
        GameObject& chart = Band(name, kChartHeight);
        chart.AddComponent<Image>(ui::kRaised, ui::kCardRadius);
        top_ += 16;
        return chart;
    }

    // Two bars a rarity: what the chances promised (pale) and what came (in the rarity's colour).
    void RarityChart(const LuckLedger::Book& book) {
        GameObject& chart = Chart("RarityChart", "Призы по редкости: ожидалось и выпало",
                                  "Prizes by rarity: expected and got");
        // Both series share one scale, so their bars can be compared directly. Starting at 1 keeps
        // the division below valid when nothing has been opened yet.
        double top = 1;
        for (const auto& count : book.rarities)
            top = std::max({top, count.expected, static_cast<double>(count.got)});
        // The 30 taken off leaves 15 under the bars and 15 above the tallest, so usable is 180:
        // with a top of 4, an expected 4 draws 180 high and a got 2 draws 90.
        const float slot = kWidth / LuckLedger::kRarities, usable = kChartHeight - 30;
        for (int r = 1; r <= LuckLedger::kRarities; ++r) {
            const auto& count = book.rarities[static_cast<std::size_t>(r - 1)];
            Color color = ui::kTextSecondary;
            if (catalogue_)
                if (auto c = catalogue_->RarityColor(static_cast<ItemsParanetrs::ComponentType>(r)))
                    color = *c;
            // Centre of the rarity's slot. Bars 56 wide at 34 to either side leave 12 between them
            // and span 124 in all, which a slot must hold; 900 has room for seven such slots.
            const float x = (static_cast<float>(r) - 0.5f) * slot;
            Bar(chart, "Expected" + std::to_string(r), x - 34,
                count.expected / top * static_cast<double>(usable),
                Color{color.r, color.g, color.b, 0.35f});
            Bar(chart, "Got" + std::to_string(r), x + 34,
                static_cast<double>(count.got) / top * static_cast<double>(usable), color);
        }
    }

    static void Bar(GameObject& chart, const std::string& name, float x, double height,
                    Color color) {
        GameObject& bar = chart.AddChild(name);
        // The pivot is the bottom centre, so x is the bar's middle and it grows upwards. A zero
        // count still draws a sliver 2 high.
        bar.rect().Place({0, 0}, {x, 15}, {56, std::max(2.f, static_cast<float>(height))},
                         {0.5f, 0});
        bar.AddComponent<Image>(color, 6);
    }

    // The balance after each play, oldest on the left, as a line of short strokes.
    void BalanceChart(const LuckLedger::Book& book) {
        GameObject& chart = Chart("BalanceChart", "Баланс со временем", "Balance over time");
        const auto& points = book.balance;
        // A line needs two points, and a single one would make the index division in the lambda
        // divide by zero. The card then stays empty under its caption.
        if (points.size() < 2) return;
        // Not a structured binding: clang before 16 cannot capture one in the lambda below.
        const auto range = std::minmax_element(
            points.begin(), points.end(), [](auto& a, auto& b) { return a.balance < b.balance; });
        const double lowest = range.first->balance;
        // A balance that never changed has no span; the tiny floor avoids dividing by zero and the
        // line runs flat along the lower margin.
        const double span = std::max(1e-9, range.second->balance - lowest);
        const float margin = 20, width = kWidth - 2 * margin, height = kChartHeight - 2 * margin;
        // Spreads points evenly by index, not by time, and scales the balance between its own
        // lowest and highest. The inner area is 860 by 170: with five points from 100 to 300, the
        // second one at 200 lands at x 235, y 105.
        auto at = [&](std::size_t i) {
            return Vec2{
                margin + width * static_cast<float>(i) / static_cast<float>(points.size() - 1),
                margin + height * static_cast<float>((points[i].balance - lowest) / span)};
        };
        for (std::size_t i = 1; i < points.size(); ++i) {
            const Vec2 a = at(i - 1), b = at(i), d = b - a;
            GameObject& stroke = chart.AddChild("Stroke" + std::to_string(i));
            // The stroke is centred between its two points and turned to the slope. The extra 3 in
            // length makes neighbours overlap, so bends show no gaps.
            stroke.rect().Place({0, 0}, (a + b) * 0.5f, {d.Length() + 3, 5});
            stroke.rect().rotation = std::atan2(d.y, d.x) * 180 / 3.14159265f;
            stroke.AddComponent<Image>(ui::kAccent, 2);
        }
    }

    GameObject& body_;
    const LuckLedger& ledger_;
    const Prefs& prefs_;
    const Items* catalogue_ = nullptr;
    // Distance from the body's top edge down to the next free band.
    float top_ = 0;
};

}  // namespace

GameObject& BuildLuckPanel(MenuShell& shell, LuckLedger& ledger) {
    GameObject& box = ui::Modal(*shell.modals, "LuckPanel", {980, 1760});
    // The modal's box sits inside a dimmer, and it is the dimmer that is shown, hidden and
    // returned.
    GameObject& dimmer = *box.parent();
    auto& title =
        ui::Label(box, "Title", "My luck", ui::kSectionName, TextAlign::Center, ui::kText, true);
    title.gameObject().rect().Place({0.5f, 1}, {0, -30}, {900, 80}, {0.5f, 1});
    title.gameObject().AddComponent<Language>("Моя удача", "My luck");
    // Side insets of 40 leave 980 - 80 = 900, which is kWidth; the top inset of 130 clears the
    // title, which ends at 110.
    GameObject& body = ui::Fill(box, "Body", 40, 200, 40, 130);

    AddCloseControl(box, dimmer);
    dimmer.SetActive(false);

    GameObject& section = *shell.sections[MenuShell::kProfile];
    Button& open = ui::MakeButton(section, "LuckButton", "My luck", ui::ButtonStyle::Secondary);
    open.Label()->gameObject().AddComponent<Language>("Моя удача", "My luck");
    open.gameObject().rect().Place({0.5f, 0}, {0, 40}, {420, 110}, {0.5f, 0});
    // The listener keeps references, so the ledger and the panel must live as long as the button.
    // The content is built before the dimmer is shown, so the panel opens with current figures.
    open.AddListener([&dimmer, &body, &ledger] {
        Drop::PlayClick(dimmer.scene());
        LuckView(body, ledger).Build();
        dimmer.SetActive(true);
    });
    return dimmer;
}

}  // namespace cr
