// The skin inspection against the real hub on loopback: the picture of the chosen skin is
// asked for once per start of the view, worn by the model's own material, and the model turns
// with sideways drags; a failed download leaves a plain model and nothing breaks.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <glm/gtc/quaternion.hpp>

#include "items/Items.h"
#include "online/HubProcess.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/model3d/Material.h"
#include "platform/model3d/MeshRenderer.h"
#include "platform/model3d/Texture2D.h"
#include "platform/widgets/Button.h"
#include "shell/InspectionScene.h"
#include "shell/InspectionWeapons.h"

namespace cr {
namespace {

#ifdef CASEROLL_HUB_BINARY
// GoogleTest builds a new fixture for each test, so each one has its own hub process and the
// request counts taken from the hub's log start at zero.
class InspectionTest : public ::testing::Test {
protected:
    InspectionTest() {
        catalogue = &scene.root().AddChild("ItemsList").AddComponent<Items>();
        // An ASSERT macro returns from a void function and so cannot be used in a constructor. A
        // catalogue that fails to load is therefore only reported here.
        EXPECT_EQ(LoadCatalogue(std::string(CASEROLL_CONTENT_DIR) + "/catalogue.json", *catalogue),
                  "");
        modals = &scene.root().AddChild("Modals");
        const std::string web = hub.Url().substr(0, hub.Url().size() - 4);  // without "/hub"
        opener = &BuildInspection(*modals, *catalogue, web + "/skins/");
        scene.Tick(1.0 / 60);
    }
    // The hub was started by the member initializer, and its error is checked here because a fatal
    // failure in SetUp skips the test body.
    void SetUp() override { ASSERT_EQ(hub.error(), ""); }

    // Opens the view of a skin and lets it run until its picture has come (or failed).
    InspectionWeapons& Inspect(int id) {
        opener->Open(id);
        GameObject* view = scene.Find("Modals/InspectionWeapons");
        EXPECT_NE(view, nullptr);
        auto* inspection = view->GetComponent<InspectionWeapons>();
        // `test` is null until the download ends and is set after a failure too, so it marks the
        // end and not success; hasPicture tells the two apart. The 1000 rounds of 5 ms give the
        // hub at least 5 real seconds.
        for (int i = 0; i < 1000 && !inspection->test; ++i) {
            scene.Tick(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_NE(inspection->test, nullptr) << "the download never ended";
        return *inspection;
    }
    // Goes through the view's own button, as a player would. The extra frame lets the removal take
    // effect, after which Find returns null for the view.
    void Close() {
        scene.Find("Modals/InspectionWeapons/Close")->GetComponent<Button>()->Click();
        scene.Tick(1.0 / 60);
    }
    // Counts the hub's log lines for this picture, so it measures requests that really arrived and
    // not what the client believes it sent. The log is fetched once, so all positions refer to the
    // same text.
    int Requests(const std::string& picture) const {
        const std::string log = hub.Log();
        const std::string line = "skin picture " + picture + ".jpg";
        int n = 0;
        for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    }
    glm::quat Turn() const {
        return scene.Find("Modals/InspectionWeapons/Gun")->GetComponent<Transform3D>()->rotation;
    }
    void Drag(float canvasUnits) {
        services->input.PointerDragged(canvasUnits);
        scene.Tick(1.0 / 60);
    }

    // The hub must come first, because the constructor body needs its address, and scene must
    // follow services, which it is built from.
    test::HubProcess hub{CASEROLL_HUB_BINARY};
    std::unique_ptr<Services> services = Services::InMemory();
    Scene scene{*services};
    Items* catalogue = nullptr;
    GameObject* modals = nullptr;
    InspectionOpener* opener = nullptr;
};

TEST_F(InspectionTest, EachStartAsksOnceForTheChosenSkinsPictureAndTheModelWearsIt) {
    const int id = 7;
    const ItemsParanetrs& skin = catalogue->item[id];
    InspectionWeapons& first = Inspect(id);
    // The address is the site prefix given to the opener, then the skin's texture name from the
    // catalogue, then ".jpg".
    EXPECT_EQ(first.PictureUrl(), hub.Url().substr(0, hub.Url().size() - 4) + "/skins/" +
                                      skin.urlNameSkinsTexture + ".jpg");
    EXPECT_EQ(Requests(skin.urlNameSkinsTexture), 1) << hub.Log();
    ASSERT_TRUE(first.test->hasPicture());
    EXPECT_EQ(first.test->format(), TextureFormat::DXT1);
    ASSERT_NE(first.materialGun, nullptr);
    // The material must hold the very texture object the download produced. The shared material is
    // checked below to be still empty, since a picture set there would show on other models that
    // use it.
    EXPECT_EQ(first.materialGun->GetTexture("_Skins"), first.test);
    EXPECT_FLOAT_EQ(first.materialGun->GetFloat("_NoiseValve"), 0.5f);
    auto* model =
        scene.Find("Modals/InspectionWeapons/Gun/SMDImport")->GetComponent<MeshRenderer>();
    EXPECT_EQ(model->mesh, "models/gun_" + std::to_string(static_cast<int>(skin.objectGun)));
    EXPECT_EQ(model->sharedMaterial->GetTexture("_Skins"), nullptr) << "only this model's copy";
    for (int i = 0; i < 30; ++i) scene.Tick(1.0 / 60);
    EXPECT_EQ(Requests(skin.urlNameSkinsTexture), 1) << "one request while the view runs";

    Close();
    EXPECT_EQ(scene.Find("Modals/InspectionWeapons"), nullptr);
    Inspect(id);
    EXPECT_EQ(Requests(skin.urlNameSkinsTexture), 2) << "no cache: the next start asks again";
}

TEST_F(InspectionTest, DraggingRightThenLeftByTheSameDistanceReturnsToTheFirstOrientation) {
    Inspect(3);
    const glm::quat start = Turn();
    // A full turn is 1080 units, so 270 units give 270 / 1080 * 360 = 90 degrees.
    Drag(270);  // a quarter of the canvas: 90 degrees
    EXPECT_NEAR(glm::degrees(glm::angle(Turn() * glm::inverse(start))), 90, 0.01);
    // The sign of y fixes the direction: a turn the other way by the same angle would have an axis
    // with y near -1.
    EXPECT_GT(glm::axis(Turn() * glm::inverse(start)).y, 0.99f) << "about the vertical";
    Drag(-100);
    Drag(-170);
    // The quaternions q and -q describe the same orientation, so the absolute value of the dot
    // product is compared with 1. The two drags add up to -270 and cancel the first one.
    EXPECT_NEAR(std::abs(glm::dot(Turn(), start)), 1, 1e-6);
    for (int i = 0; i < 5; ++i) scene.Tick(1.0 / 60);
    EXPECT_NEAR(std::abs(glm::dot(Turn(), start)), 1, 1e-6) << "no inertia";
    // One full turn changes the quaternion's sign, as it works with half the angle, so without
    // std::abs this check would see -1.
    Drag(-1080);
    EXPECT_NEAR(std::abs(glm::dot(Turn(), start)), 1, 1e-5) << "a canvas width is a full turn";
    // 2000 units are about 667 degrees, 53 short of two turns, so the dot product is about
    // cos(26.7 degrees) = 0.89. Rotation stopped at a full turn would give 1.
    Drag(-2000);
    EXPECT_LT(std::abs(glm::dot(Turn(), start)), 0.999) << "no limit";
}

TEST_F(InspectionTest, AFailedDownloadLeavesAPlainModelAndTheViewGoesOn) {
    // A picture the server does not have, then a server that is not there.
    catalogue->item[2].urlNameSkinsTexture = "not_a_skin";
    InspectionWeapons& missing = Inspect(2);
    EXPECT_FALSE(missing.test->hasPicture());
    // The empty texture is still put on the material, so a failed download follows the same path
    // as a good one and leaves no null behind.
    EXPECT_EQ(missing.materialGun->GetTexture("_Skins"), missing.test);
    Close();

    // The opener's address is replaced between two views, and the view opened next uses the new
    // one.
    opener->urlSite = "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/skins/";
    InspectionWeapons& unreachable = Inspect(4);
    EXPECT_FALSE(unreachable.test->hasPicture());
    const glm::quat start = Turn();
    // 100 units turn the model by about 33 degrees, for a dot product near 0.96, well under the
    // limit below.
    Drag(100);
    EXPECT_LT(std::abs(glm::dot(Turn(), start)), 0.9999) << "it still turns";
    Close();
}
#endif

}  // namespace
}  // namespace cr
