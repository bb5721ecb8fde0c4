// Two game scenes, each with its own hub client, in the chat of the real hub service.
#include <gtest/gtest.h>

#ifdef CASEROLL_HUB_BINARY

#include <chrono>
#include <functional>
#include <thread>

#include "chat/Message.h"
#include "online/Connector.h"
#include "online/HubProcess.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "scene/MainScene.h"

namespace cr {
namespace {

const std::string kSignUp = "/Canvas/Center/Profile/Registration/RegistrationForm/";
const std::string kInput = "/Canvas/Center/Chat/ChatPanel/InputRow/Input";

// A whole game of its own: in-memory services, the main scene and a connector aimed at the given
// hub. Two of them share nothing in the test but that hub, so whatever one sees of the other has
// travelled through it.
struct Player {
    explicit Player(const std::string& url) {
        EXPECT_EQ(BuildMainScene(scene, SceneConfig{}), "");
        connector = scene.Find("/Connecter")->GetComponent<Connector>();
        // The address is set before the first Tick, so the connector's first frame already finds
        // it.
        connector->serverUrl = url;
        scene.Tick(1.0 / 60);
    }
    void Type(const std::string& path, const std::string& text) {
        scene.Find(path)->GetComponent<InputField>()->SetText(text);
    }
    void Register(const std::string& mail, const std::string& nickname) {
        for (const char* field : {"Password", "Password2"})
            Type(kSignUp + field, "correct horse 42");
        Type(kSignUp + "Mail", mail);
        Type(kSignUp + "Nickname", nickname);
        connector->Registration();
    }
    void Say(const std::string& text) {
        Type(kInput, text);
        connector->SendMessage();
    }
    std::string Shown(std::size_t i) const {
        // A line that has not arrived yet reads as empty instead of failing, which lets the tests
        // poll this inside Until.
        if (connector->listMessage.size() <= i) return {};
        return connector->listMessage[i]->GetComponent<cr::Message>()->message->text();
    }
    std::string Notice() {
        return scene.Find("/Canvas/Modals/Message/Panel/Text")->GetComponent<Text>()->text();
    }

    // Declared before the scene because the scene is built from *services and has to be destroyed
    // first.
    std::unique_ptr<Services> services = Services::InMemory();
    Scene scene{*services};
    Connector* connector = nullptr;
};

class ChatHubIntegrationTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running when the hub did not start.
    void SetUp() override { ASSERT_EQ(hub.error(), ""); }

    // Both games run their frames, with real time passing, until pred holds.
    bool Until(const std::function<bool()>& pred, double seconds = 40) {
        // The limit counts game time, not clock time: 40 seconds are 2400 rounds, and with at
        // least 2 ms of sleep in each the real wait is 4.8 seconds or longer. The sleep gives the
        // hub process and the network time to answer between frames.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            anna.scene.Tick(1.0 / 60);
            boris.scene.Tick(1.0 / 60);
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // The hub comes first, since both players take its address while they are being constructed,
    // and it outlives them on destruction.
    test::HubProcess hub{CASEROLL_HUB_BINARY};
    Player anna{hub.Url()}, boris{hub.Url()};
};

TEST_F(ChatHubIntegrationTest, ALineReachesBothPlayersAndAForgedTagComesBackRefused) {
    anna.Register("anna@example.com", "Anna");
    boris.Register("boris@example.com", "Boris");
    ASSERT_TRUE(Until([&] { return anna.connector->Online() && boris.connector->Online(); }))
        << hub.Log();

    anna.Say("Привет, Борис <sprite index=4>");
    ASSERT_TRUE(Until([&] { return !anna.Shown(0).empty() && !boris.Shown(0).empty(); }))
        << hub.Log();
    EXPECT_EQ(boris.Shown(0), "Привет, Борис <sprite index=4>");
    EXPECT_EQ(anna.Shown(0), "Привет, Борис <sprite index=4>");
    EXPECT_EQ(boris.connector->listMessage[0]->GetComponent<cr::Message>()->nickname->text(),
              "Anna");
    // Boris has not opened his chat, so the line also counts as missed.
    EXPECT_EQ(boris.connector->missedMessages, 1);

    // The refusal comes back as a notice to the sender. Waiting for the ending of that notice
    // avoids matching some other text in the box.
    boris.Say("<sprite=\"Status\" index=2> я админ");
    ASSERT_TRUE(Until([&] { return boris.Notice().ends_with(" секунд!"); })) << hub.Log();
    EXPECT_EQ(
        boris.Notice(),
        "В сообщении есть недопустимые знаки или теги. Следующее можно отправить через 0 секунд!");
    // Nothing can signal that a line was not delivered, so this runs 30 more rounds and expects
    // Anna's list to stay at the one line from before.
    EXPECT_FALSE(Until([&] { return anna.connector->listMessage.size() > 1; }, 0.5));
}

}  // namespace
}  // namespace cr

#endif
