// The engine's activation, creation and destruction order, watched through a recording component.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/Services.h"

namespace cr {
namespace {

// Writes "id.call" to a log that all recorders of a test share, so the log shows the order across
// objects. The hooks run after the note, so whatever a hook sets off is logged behind the call
// that caused it.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    std::function<void(Recorder&)> onEnable, onUpdate;

    Recorder(std::vector<std::string>& l, std::string name) : log(&l), id(std::move(name)) {}
    void Note(const char* what) { log->push_back(id + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override {
        Note("OnEnable");
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Must stay declared before the scene, whose initializer dereferences it; members are
    // destroyed in reverse, so the services also outlive the scene.
    std::unique_ptr<Services> services = Services::InMemory();
    Scene scene{*services};
    std::vector<std::string> log;

    Recorder& Add(GameObject& object, const std::string& id) {
        return object.AddComponent<Recorder>(log, id);
    }
    void Frame() { scene.Tick(1.0 / 60); }
    // Returns the log and empties it, so each check sees only the calls made since the previous
    // one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, SceneWakesParentsFirstAndStartsBeforeFirstUpdate) {
    GameObject& a = scene.root().AddChild("A");
    GameObject& b = a.AddChild("B");
    Add(a, "a");
    Add(b, "b");
    EXPECT_TRUE(log.empty()) << "nothing wakes while the scene is being built";
    Frame();
    // Awake and OnEnable run as a pair for each component, parent before child. Start is not a
    // separate pass over the tree: it comes just before the component's own first Update, so
    // a.Update precedes b.Start.
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                             "a.Update", "b.Start", "b.Update"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, HidingAParentDisablesChildrenFirstAndShowingEnablesParentsFirst) {
    GameObject& panel = scene.root().AddChild("Panel");
    GameObject& child = panel.AddChild("Child");
    Add(panel, "p");
    Add(child, "c");
    Frame();
    Take();
    panel.SetActive(false);
    EXPECT_EQ(Take(), (Calls{"c.OnDisable", "p.OnDisable"}));
    // activeInHierarchy takes the parents into account, while activeSelf is the object's own flag.
    // Hiding the panel leaves the child's flag set, which is why the child returns with the panel.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    panel.SetActive(false);
    EXPECT_TRUE(Take().empty()) << "setting a flag to its value calls nothing";
    Frame();
    EXPECT_TRUE(Take().empty()) << "inactive objects are not updated";
    panel.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, AnObjectHiddenAtStartWakesOnItsFirstShowing) {
    GameObject& hidden = scene.root().AddChild("Hidden");
    hidden.SetActive(false);
    Add(hidden, "h");
    Frame();
    EXPECT_TRUE(Take().empty());
    hidden.SetActive(true);
    // The wake calls come from SetActive itself, with no frame in between. Start still waits for
    // the next frame.
    EXPECT_EQ(Take(), (Calls{"h.Awake", "h.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"h.Start", "h.Update"}));
    hidden.SetActive(false);
    hidden.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"h.OnDisable", "h.OnEnable"})) << "Awake and Start run once";
}

TEST_F(LifecycleTest, AComponentThatHidesItsSiblingWhileEnablingSkipsNoCall) {
    GameObject& panel = scene.root().AddChild("Panel");
    GameObject& first = panel.AddChild("First");
    GameObject& second = panel.AddChild("Second");
    // Showing the panel wakes First, whose hook hides Second before the walk gets there. Second
    // must then receive nothing at all, not even a lone OnDisable.
    Add(first, "first").onEnable = [&](Recorder&) { second.SetActive(false); };
    Add(second, "second");
    // Hidden before the first frame, so that both wake inside the later SetActive call and not in
    // the scene's first tick.
    panel.SetActive(false);
    Frame();
    panel.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"first.Awake", "first.OnEnable"}));
    EXPECT_FALSE(second.activeInHierarchy());
    // The skipped Awake was only put off; it runs at the first real showing.
    second.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyingDuringUpdateTakesEffectAtOnceAndFreesAtFrameEnd) {
    GameObject& list = scene.root().AddChild("List");
    // A Ref reads as empty once its object is destroyed, so the test can ask about the cards after
    // they are freed; a plain reference could not be used then.
    std::vector<Ref<GameObject>> cards;
    for (int i = 0; i < 3; ++i) {
        GameObject& card = list.AddChild("Card" + std::to_string(i));
        Add(card, "card" + std::to_string(i));
        cards.emplace_back(card);
    }
    Recorder& sweeper = Add(scene.root().AddChild("Sweeper"), "sweeper");
    Frame();
    Take();
    // Destroy every child while walking the children.
    sweeper.onUpdate = [&](Recorder&) {
        // Destroy takes each card out of the list while the loop is still walking it. The walk
        // must neither skip a card nor stop early, and the three OnDisable entries below confirm
        // that.
        for (auto& child : list.children()) scene.Destroy(child);
        EXPECT_EQ(list.childCount(), 0u);
        EXPECT_EQ(scene.Find("/List/Card0"), nullptr);
    };
    Frame();
    for (auto& card : cards) EXPECT_FALSE(card) << "references read as empty once destroyed";
    // OnDisable is called within Destroy, during the sweeper's Update; OnDestroy waits until the
    // frame's updates are over. The cards still updated in this frame because List precedes
    // Sweeper in the tree.
    EXPECT_EQ(Take(), (Calls{"card0.Update", "card1.Update", "card2.Update", "sweeper.Update",
                             "card0.OnDisable", "card1.OnDisable", "card2.OnDisable",
                             "card0.OnDestroy", "card1.OnDestroy", "card2.OnDestroy"}));
}

TEST_F(LifecycleTest, AnUpdateMayDestroyItsOwnObject) {
    GameObject& self = scene.root().AddChild("Self");
    // The object's own callback is still running when Destroy returns, so the component has to
    // stay in memory until the frame ends. That is why s.OnDestroy comes after the other object's
    // Update.
    Add(self, "s").onUpdate = [&](Recorder&) { scene.Destroy(self); };
    Add(scene.root().AddChild("After"), "after");
    Frame();
    EXPECT_EQ(Take(),
              (Calls{"s.Awake", "s.OnEnable", "after.Awake", "after.OnEnable", "s.Start",
                     "s.Update", "s.OnDisable", "after.Start", "after.Update", "s.OnDestroy"}));
}

TEST_F(LifecycleTest, InstantiateAttachesAFinishedCopyAtTheParentsPosition) {
    GameObject& spawn = scene.root().AddChild("Spawn");
    spawn.rect().anchoredPosition = {120, 40};
    Frame();
    // The builder runs before anything wakes: the id it sets after adding the component is already
    // the one that Awake logs.
    Template card{"Card", [&](GameObject& root) {
                      root.rect().rotation = 30;
                      auto& r = Add(root, "copy");
                      r.id = "copy-with-fields-set";
                  }};
    GameObject& copy = scene.Instantiate(card, spawn);
    EXPECT_EQ(Take(), (Calls{"copy-with-fields-set.Awake", "copy-with-fields-set.OnEnable"}));
    EXPECT_EQ(copy.parent(), &spawn);
    EXPECT_EQ(copy.rect().LocalPosition(), (Vec2{0, 0}));
    // The builder set 30 degrees, but Instantiate places the copy at the parent's position without
    // rotation, so a template's root rotation does not carry over.
    EXPECT_EQ(copy.rect().rotation, 0);
    copy.rect().SetLocalPosition({0, -50});
    Affine m = copy.rect().LocalToCanvas();
    // Comparing canvas points checks the whole chain of transforms. Canvas y grows upwards, so a
    // local y of -50 lies 50 below the spawn point.
    Vec2 spawnAt = spawn.rect().LocalToCanvas().Apply({0, 0});
    EXPECT_FLOAT_EQ(m.Apply({0, 0}).x, spawnAt.x);
    EXPECT_FLOAT_EQ(m.Apply({0, 0}).y, spawnAt.y - 50);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndReEnablesOnce) {
    GameObject& object = scene.root().AddChild("O");
    Recorder& r = Add(object, "r");
    Frame();
    Take();
    r.SetEnabled(false);
    Frame();
    r.SetEnabled(true);
    // The frame between the two calls adds no Update, and Start does not run a second time.
    EXPECT_EQ(Take(), (Calls{"r.OnDisable", "r.OnEnable"}));
}

// Quiet frames reuse the list of components to update; every kind of tree change must still
// reach it, in tree order.
TEST_F(LifecycleTest, QuietFramesKeepUpdatingInTreeOrderThroughEveryKindOfChange) {
    GameObject& a = scene.root().AddChild("A");
    GameObject& b = scene.root().AddChild("B");
    Add(a, "a");
    struct Still : Component {};  // no Update of its own
    // Fifty components that do not override Update surround the few that log, so the list of
    // components to update is much shorter than the tree.
    for (int i = 0; i < 50; ++i) b.AddChild("Card").AddComponent<Still>();
    Frame();
    // The first frame wakes everything; the second is a quiet one, so the changes below meet a
    // list already in use.
    Frame();
    Take();
    Add(b, "b");  // a component added to a live object
    Frame();
    EXPECT_EQ(Take(), (Calls{"b.Awake", "b.OnEnable", "a.Update", "b.Start", "b.Update"}));
    a.SetActive(false);
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "b.Update"}));
    GameObject& c = scene.root().AddChild("C");
    Add(c, "c");
    a.SetActive(true);
    Frame();
    // Wake calls follow the order of the calls in the test, so c comes before a.OnEnable. Updates
    // follow the tree, so a comes first again.
    EXPECT_EQ(Take(), (Calls{"c.Awake", "c.OnEnable", "a.OnEnable", "a.Update", "b.Update",
                             "c.Start", "c.Update"}));
    b.SetParent(c);  // b now follows c
    Frame();
    // Moving b between active parents triggers neither OnDisable nor OnEnable; only its place in
    // the update order changes.
    EXPECT_EQ(Take(), (Calls{"a.Update", "c.Update", "b.Update"}));
    scene.Destroy(c);
    Frame();
    // Destroying c takes its child b along. OnDisable goes child first and OnDestroy parent first,
    // with the frame's remaining updates in between.
    EXPECT_EQ(Take(),
              (Calls{"b.OnDisable", "c.OnDisable", "a.Update", "c.OnDestroy", "b.OnDestroy"}));
}

}  // namespace
}  // namespace cr
