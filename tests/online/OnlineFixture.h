#pragma once

// The main scene with its hub client, and the few moves the online tests make in it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "items/InventoryFixture.h"
#include "online/Connector.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

namespace cr::test {

inline const std::string kLogin = "/Canvas/Center/Profile/Registration/LoginForm/";
inline const std::string kSignUp = "/Canvas/Center/Profile/Registration/RegistrationForm/";
inline const std::string kProfil = "/Canvas/Center/Profile/Profil/";
inline const std::string kConfirm = "/Canvas/Modals/ConfirmEmail/Panel/";

Json Args(std::initializer_list<Json> values);

class OnlineFixture : public ::testing::Test {
protected:
    OnlineFixture();

    // Game time in frames of 1/60 s; with a frame pause, real time passes too, for a real hub.
    void Frames(double seconds);
    void Frame() { Frames(1.0 / 60); }
    // Frames until pred holds, at most `seconds` of game time; false if it never did.
    bool FramesUntil(const std::function<bool()>& pred, double seconds);

    // A missing object or component fails the test (gtest reports the exception).
    template <class T = GameObject>
    T& At(const std::string& path) {
        GameObject* object = scene.Find(path);
        if (!object) throw std::runtime_error("no object " + path);
        if constexpr (std::is_same_v<T, GameObject>) {
            return *object;
        } else {
            T* component = object->GetComponent<T>();
            if (!component) throw std::runtime_error(path + " lacks the component");
            return *component;
        }
    }
    const std::string& TextAt(const std::string& path) { return At<Text>(path).text(); }
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
    const std::string& Message() { return TextAt("/Canvas/Modals/Message/Panel/Text"); }
    bool Working() { return Shown("/Canvas/Modals/Working"); }
    void Click(const std::string& path) { EXPECT_TRUE(At<Button>(path).Click()) << path; }

    // Types the login form and presses the login button.
    void StartLogin(const std::string& mail, const std::string& password, bool remember = false);
    // Types the registration form and presses its button.
    void StartRegistration(const std::string& mail, const std::string& nickname,
                           const std::string& password);

    TempDir dataDir;  // the stores' files stay out of the working folder
    std::unique_ptr<Services> services = Services::InMemory(dataDir.path());
    Scene scene{*services};
    Connector* connector = nullptr;
    std::chrono::milliseconds framePause{0};
};

}  // namespace cr::test
