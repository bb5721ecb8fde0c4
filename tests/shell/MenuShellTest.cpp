/*
 * Tests the menu's small parts on hand-built objects: the section switcher, closing through an
 * animation, a popup that hides itself, and the tint of selected buttons. A test builds its
 * objects, runs one Frame so that the components start, and then calls the methods directly. The
 * silent audio device from SetUp serves to count sounds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "shell/AdditionButton.h"
#include "shell/Menu.h"
#include "shell/ObjDeactive.h"
#include "shell/SwichCategories.h"

namespace cr {
namespace {

class MenuShellTest : public ::testing::Test {
protected:
    std::unique_ptr<Services> services = Services::InMemory();
    SilentAudio* audio = nullptr;
    Scene scene{*services};
    // The device is handed over to services before a test builds its objects; `audio` is only a
    // view of it for reading the play count.
    void SetUp() override {
        auto device = std::make_unique<SilentAudio>();
        audio = device.get();
        services->SetAudio(std::move(device));
    }
    void Frame() { scene.Tick(1.0 / 60); }
};

TEST_F(MenuShellTest, SwitchingHidesActiveSectionsShowsOneAndNamesItInTheLanguage) {
    auto& bar = scene.root().AddChild("Bar").AddComponent<Text>();
    GameObject& menu = scene.root().AddChild("Menu");
    auto& switcher = menu.AddComponent<SwichCategories>();
    menu.AddComponent<AudioSource>("sounds/click");
    switcher.barCategoriesName = bar;
    std::vector<GameObject*> sections;
    for (const char* name : {"Cases", "Inventory", "Chat"}) {
        GameObject& s = scene.root().AddChild(name);
        s.SetActive(false);
        sections.push_back(&s);
        // `categories` and `nameCategori` are parallel lists: index i of one names the section at
        // index i of the other, so both must grow together.
        switcher.categories.emplace_back(s);
        switcher.nameCategori.push_back({std::string("ru-") + name, name});
    }
    sections[2]->SetActive(true);  // left open by something else
    // The first frame starts the switcher, which shows section 0 and writes its name into the bar,
    // with no call from outside.
    Frame();
    EXPECT_TRUE(sections[0]->activeSelf()) << "the menu starts on the home section";
    EXPECT_TRUE(sections[2]->activeSelf()) << "starting does not hide the others";
    EXPECT_EQ(bar.text(), "Cases");

    services->prefs().SetString("Language", "RU");
    // The count is taken just before the switch and compared as a difference, so plays from the
    // start of the menu would not disturb the check.
    int plays = audio->plays();
    // The language is looked up at each switch and not remembered from the start, so the new
    // preference already applies to this name.
    switcher.ActiveCategories(1);
    EXPECT_FALSE(sections[0]->activeSelf());
    EXPECT_TRUE(sections[1]->activeSelf());
    EXPECT_FALSE(sections[2]->activeSelf());
    EXPECT_EQ(bar.text(), "ru-Inventory");
    EXPECT_EQ(audio->plays(), plays + 1) << "the switch sound";

    switcher.ActiveCategories(7);  // out of range: nothing changes
    EXPECT_TRUE(sections[1]->activeSelf());
    switcher.LastCategories();
    EXPECT_TRUE(sections[0]->activeSelf());
    EXPECT_TRUE(sections[1]->activeSelf()) << "going home does not hide the others";
    EXPECT_EQ(bar.text(), "ru-Cases");
}

TEST_F(MenuShellTest, CloseMenuPlaysTheCloseStateAndMenuCloseHidesItsPanel) {
    GameObject& panel = scene.root().AddChild("Panel");
    bool closed = false;
    // The state lasts 0.2 s, about 12 frames, and the 20 frames below leave some room. Its
    // callback closes the panel's own Menu, which hides it, while `closed` shows separately that
    // the animation state was really played.
    panel.AddComponent<Animator>().AddState("Close", {0.2, nullptr, [&](GameObject& o) {
                                                          closed = true;
                                                          o.GetComponent<Menu>()->Close();
                                                      }});
    panel.AddComponent<Menu>();
    auto& switcher = scene.root().AddChild("Switcher").AddComponent<SwichCategories>();
    Frame();
    switcher.CloseMenu(panel);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(MenuShellTest, ObjDeactiveStaysHiddenWhenItsParentIsShownAgain) {
    GameObject& parent = scene.root().AddChild("Panel");
    GameObject& popup = parent.AddChild("Popup");
    popup.AddComponent<ObjDeactive>();
    // The keeper has no ObjDeactive and is the control: it returns with its parent, so the popup's
    // absence is due to the component and not to the parent.
    GameObject& keeper = parent.AddChild("Keeper");
    Frame();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(popup.activeInHierarchy());
    EXPECT_TRUE(keeper.activeInHierarchy());
    // The popup is shown again first; if it were still hidden, the last check would pass without
    // the component doing anything.
    popup.SetActive(true);
    popup.GetComponent<ObjDeactive>()->SetEnabled(false);
    EXPECT_FALSE(popup.activeSelf()) << "disabling the component hides the object too";
}

TEST_F(MenuShellTest, AdditionButtonTintsTheButtonsImage) {
    GameObject& object = scene.root().AddChild("Button");
    // The image starts in a dark grey that is neither of the two tints, so both calls have to
    // change the colour to pass.
    auto& own = object.AddComponent<Image>(Color{0.2f, 0.2f, 0.2f, 1});
    auto& button = object.AddComponent<Button>();
    auto& marker = scene.root().AddChild("Marker").AddComponent<AdditionButton>();
    Frame();
    marker.ButtonOffSelected(button);
    // The parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(own.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    marker.ButtonOnSelected(button);
    EXPECT_EQ(own.color, (Color{1, 1, 1, 1}));
    // Up to here the button had no targetGraphic and its own image was tinted. Once one is set,
    // only that image changes and the button's own keeps the white from the last call.
    auto& icon = object.AddChild("Icon").AddComponent<Image>();
    button.targetGraphic = icon;
    marker.ButtonOffSelected(button);
    EXPECT_EQ(icon.color, (Color{0.5f, 0.5f, 0.5f, 1})) << "the target image, when one is set";
    EXPECT_EQ(own.color, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace cr
