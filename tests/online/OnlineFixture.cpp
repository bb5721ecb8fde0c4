/*
 * Builds the main scene and moves it forward in fixed steps of 1/60 s. The two Start helpers fill
 * in a form and then call the connector directly instead of clicking a button.
 */
#include "online/OnlineFixture.h"

#include <cmath>
#include <thread>

#include "platform/widgets/InputField.h"
#include "platform/widgets/Toggle.h"
#include "scene/MainScene.h"

namespace cr::test {

Json Args(std::initializer_list<Json> values) {
    Json array = Json::array();
    for (const auto& v : values) array.push_back(v);
    return array;
}

OnlineFixture::OnlineFixture() {
    EXPECT_EQ(BuildMainScene(scene, SceneConfig{}), "");
    connector = scene.Find("/Connecter")->GetComponent<Connector>();
}

void OnlineFixture::Frames(double seconds) {
    FramesUntil([] { return false; }, seconds);
}

bool OnlineFixture::FramesUntil(const std::function<bool()>& pred, double seconds) {
    // The small subtraction absorbs rounding error, so a product a hair above a whole number costs
    // no extra frame: 1/60 s gives 1 frame and 5.1 s gives 306.
    const auto frames = static_cast<int>(std::ceil(seconds * 60 - 1e-9));
    for (int i = 0; i < frames; ++i) {
        scene.Tick(1.0 / 60);
        // pred is asked after the tick, so a condition that already holds still costs one frame,
        // and with zero seconds it is not asked at all.
        if (pred()) return true;
        if (framePause.count() > 0) std::this_thread::sleep_for(framePause);
    }
    return false;
}

void OnlineFixture::StartLogin(const std::string& mail, const std::string& password,
                               bool remember) {
    At<InputField>(kLogin + "Mail").SetText(mail);
    At<InputField>(kLogin + "Password").SetText(password);
    At<Toggle>(kLogin + "Remember").SetIsOn(remember);
    connector->Authorization();
}

void OnlineFixture::StartRegistration(const std::string& mail, const std::string& nickname,
                                      const std::string& password) {
    At<InputField>(kSignUp + "Mail").SetText(mail);
    At<InputField>(kSignUp + "Password").SetText(password);
    At<InputField>(kSignUp + "Password2").SetText(password);
    At<InputField>(kSignUp + "Nickname").SetText(nickname);
    connector->Registration();
}

}  // namespace cr::test
