// Builds the whole game in each language, with the player's larger text and without, shows every
// section, and sets every text (both variants of a two-language one) with the real font at the
// reference size: a text whose lines do not fit its box, or whose word is wider than the box and
// would be broken between letters, is clipped.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>
#include <thread>

#include "items/Inventory.h"
#include "items/InventoryXml.h"
#include "items/Items.h"
#include "platform/RichText.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Utf8.h"
#include "platform/sdl/TextLayout.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "scene/MainScene.h"
#include "ui/Language.h"

namespace cr {
namespace {

// Room a text may take beyond its box before it shows as clipped: the font's own spacing
// above the capitals and below the descenders.
constexpr float kSlack = 2;

class Fonts {
public:
    Fonts() { TTF_Init(); }
    ~Fonts() {
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
        TTF_Quit();
    }
    TTF_Font* Get(float size, bool bold) {
        const int pixels = std::max(1, static_cast<int>(std::lround(size)));
        TTF_Font*& font = fonts_[{pixels, bold}];
        if (!font)
            font = TTF_OpenFont(bold ? CASEROLL_FONT_DIR "/DejaVuSans-Bold.ttf"
                                     : CASEROLL_FONT_DIR "/DejaVuSans.ttf",
                                pixels);
        return font;
    }

private:
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

int WidthOf(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

// What is wrong with `content` set in `text`'s box, or empty when it fits.
std::string Misfit(const Text& text, const std::string& content, Fonts& fonts) {
    const Rect box = text.gameObject().rect().LocalRect();
    if (content.empty() || box.w <= 0 || box.h <= 0) return {};
    TTF_Font* font = fonts.Get(text.fontSize, text.bold);
    if (!font) return "no font";
    std::vector<RichRun> runs;
    if (text.richText) {
        runs = RichText::Parse(content);
    } else {
        runs.emplace_back();
        runs.back().text = content;
    }
    const int wrap = text.wrap ? static_cast<int>(box.w) : 0;
    TextLayout layout(runs, font, wrap, TTF_FontAscent(font));
    const int lines = static_cast<int>(layout.lines().size());
    const float height =
        static_cast<float>((lines - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font));
    float widest = static_cast<float>(layout.width());
    for (const RichRun& run : runs) {  // a word broken between letters is clipped too
        std::istringstream words(run.text);
        for (std::string word; words >> word;)
            widest = std::max(widest, static_cast<float>(WidthOf(font, word)));
    }
    if (widest <= box.w + kSlack && height <= box.h + kSlack) return {};
    std::ostringstream out;
    out << text.gameObject().Path() << " \"" << content << "\" at " << text.fontSize << " needs "
        << widest << " x " << height << " in " << box.w << " x " << box.h;
    return out.str();
}

struct Run {
    bool russian;
    bool largeText;
};

class TextFitTest : public ::testing::TestWithParam<Run> {
protected:
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The inventory and the journal write their files here.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("caseroll-textfit-" + std::to_string(::getpid()) + "-" +
         std::to_string(GetParam().russian) + std::to_string(GetParam().largeText));
    Fonts fonts;
};

TEST_P(TextFitTest, EveryTextOfEverySectionFitsItsBox) {
    auto services = Services::InMemory(dir);
    services->prefs().SetString("Language", GetParam().russian ? "RU" : "EN");
    services->prefs().SetBool("LargeText", GetParam().largeText);
    auto scene = std::make_unique<Scene>(*services);
    SceneConfig config;
    config.hubUrl = "http://127.0.0.1:1/hub";
    config.webUrl = "http://127.0.0.1:1";
    ASSERT_EQ(BuildMainScene(*scene, config), "");
    for (int i = 0; i < 120; ++i) scene->Tick(1.0 / 60);  // past the loading screen
    // The inventory and the mini-games' pickers hold the skins with the longest names.
    auto* items = scene->Find("/ItemsList")->GetComponent<Items>();
    auto* inventory = scene->Find("/Camera")->GetComponent<Inventory>();
    std::vector<int> ids(items->item.size());
    std::iota(ids.begin(), ids.end(), 0);
    std::sort(ids.begin(), ids.end(), [items](int a, int b) {
        return Utf8Length(items->item[static_cast<std::size_t>(a)].name) >
               Utf8Length(items->item[static_cast<std::size_t>(b)].name);
    });
    for (std::size_t i = 0; i < std::min<std::size_t>(ids.size(), 9); ++i)
        ASSERT_TRUE(
            inventory->SaveInventory(NewInventoryDrop(services->prefs(), ids[i]).first_child()));

    std::set<std::string> misfits;
    auto check = [&] {
        for (const Text* text : scene->root().GetComponentsInChildren<Text>()) {
            std::vector<std::string> contents{text->text()};
            if (auto* language = text->GetComponent<Language>(); language && !language->imgEndText)
                contents.insert(contents.end(), {language->textRU, language->textEN});
            for (const std::string& content : contents)
                if (auto misfit = Misfit(*text, content, fonts); !misfit.empty())
                    misfits.insert(misfit);
        }
    };
    auto click = [&scene](const std::string& path, int frames = 20) {
        auto* object = scene->Find(path);
        ASSERT_TRUE(object && object->GetComponent<Button>()->Click()) << path;
        for (int i = 0; i < frames; ++i) scene->Tick(1.0 / 60);
    };
    for (const char* section : {"Cases", "Inventory", "MiniGames", "Profile", "Chat", "Settings"}) {
        click(std::string("/Canvas/BottomBar/") + section + "Button");
        check();
    }
    // Each mini-game's screen, with its picker of the inventory's skins.
    const std::pair<const char*, const char*> kGames[] = {
        {"Contracts", "MiniGamesContracts/Header"},
        {"Craft", "MiniGamesCraft/ItemsCraft/Header"},
        {"Roulette", "MiniGamesRoulette/Choice/Header"},
    };
    for (const auto& [game, header] : kGames) {
        click("/Canvas/BottomBar/MiniGamesButton");
        click(std::string("/Canvas/Center/MiniGames/") + game + "/Play");
        check();
        click(std::string("/Canvas/Center/") + header + "/Back");
    }
    // A case's panel with its contents and odds, then its strip while it rolls.
    click("/Canvas/BottomBar/CasesButton");
    click("/Canvas/Center/Cases/CaseList/Viewport/Content/starter");
    check();
    click("/Canvas/Modals/CasePanel/Case/Odds");
    check();
    click("/Canvas/Modals/CasePanel/Case/Open", 60);
    check();
    // The luck ledger in the profile.
    click("/Canvas/BottomBar/ProfileButton");
    click("/Canvas/Center/Profile/LuckButton");
    check();

    std::ostringstream all;
    for (const auto& misfit : misfits) all << "\n  " << misfit;
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts clipped:" << all.str();
    // The (absent) time server's answer lands before the scene goes.
    for (int i = 0; i < 40; ++i) {
        services->mainThread.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest,
                         ::testing::Values(Run{true, true}, Run{false, true}, Run{true, false},
                                           Run{false, false}),
                         [](const ::testing::TestParamInfo<Run>& run) {
                             return std::string(run.param.russian ? "Russian" : "English") +
                                    (run.param.largeText ? "LargerText" : "UsualText");
                         });

}  // namespace
}  // namespace cr
