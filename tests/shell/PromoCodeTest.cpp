/*
 * Covers promo codes from the raw reply to the coins. The reply parser and the upper-casing are
 * tested as plain functions; the flow tests run the real panel against a hub process with its own
 * code store. There a test adds codes with AddCode, and Redeem types one, starts the check and
 * waits for `activ` to fall, after which the result window, the coin balance and the stored
 * preferences can be read. Reading them earlier would see a check in progress.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "items/Coins.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "shell/Promo.h"
#include "shell/PromoCodeScene.h"
#include "shell/PromokodInternet.h"
#include "ui/Ui.h"

#ifdef CASEROLL_HUB_BINARY
#include "online/HubProcess.h"
#endif

namespace cr {
namespace {

TEST(PromoTest, ReplyIsSixSkippedBytesThenJsonWithQuotesWrittenAsPlus) {
    const std::string granted =
        R"({+error+:false,+errorText+:++,+id+:3,+promo_kod+:+GIFT+,+amount+:100,+quantity+:9})";
    // The prefixes have six bytes each; the first is two marks of three bytes. "++++++" and
    // "{}{}{}" show that the bytes are skipped by count, not searched for the start of the JSON.
    for (const std::string prefix : {"\xEF\xBB\xBF\xEF\xBB\xBF", "promo\n", "++++++", "{}{}{}"}) {
        // After the skip, each plus stands for a quote: +id+:3 is read as "id":3, and ++ is an
        // empty text.
        auto promo = Promo::FromReply(prefix + granted);
        ASSERT_TRUE(promo) << prefix;
        EXPECT_FALSE(promo->error);
        EXPECT_EQ(promo->amount, 100);
        EXPECT_EQ(promo->promo_kod, "GIFT");
        EXPECT_EQ(promo->id, 3);
        EXPECT_EQ(promo->quantity, 9);
    }
    auto refused = Promo::FromReply("xxxxxx{+error+:true,+errorText+:+нет такого промокода+}");
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->error);
    EXPECT_EQ(refused->errorText, "нет такого промокода");
    EXPECT_EQ(refused->amount, 0) << "missing members keep their defaults";

    // These fail for different reasons: fewer than six bytes, nothing after them, or something
    // that is not a JSON object. `granted` without a prefix loses its first six bytes, "{+erro",
    // and is broken JSON. The last four have a wrong type or form: text for a number, 1 for a
    // bool, an exponent, and a number too large for an int.
    const std::string bads[] = {"",
                                "12345",
                                "promo\n",
                                "promo\n<html>",
                                "promo\n[1,2]",
                                granted,
                                "promo\n{+amount+:+100+}",
                                "promo\n{+error+:1}",
                                "promo\n{+amount+:1e3}",
                                "promo\n{+amount+:99999999999}"};
    for (const auto& bad : bads) EXPECT_FALSE(Promo::FromReply(bad)) << bad;
}

// Only Latin and Russian letters change. Digits, dashes, underscores and spaces pass through, and
// so do the accented letters of the last line.
TEST(PromoTest, CodesAreUpperCasedInLatinAndRussian) {
    EXPECT_EQ(UpperCode("summer-2026_x"), "SUMMER-2026_X");
    EXPECT_EQ(UpperCode("лето ёлка"), "ЛЕТО ЁЛКА");
    EXPECT_EQ(UpperCode("ÄÉ∑"), "ÄÉ∑") << "other letters stay as typed";
}

#ifdef CASEROLL_HUB_BINARY
// The hub is the first member, because the constructor needs its address to build the panel. A hub
// that did not start is caught in SetUp, before the test body runs.
class PromoCodeFlowTest : public ::testing::Test {
protected:
    PromoCodeFlowTest() {
        GameObject& camera = scene.root().AddChild("Camera");
        coins = &camera.AddComponent<Coins>();
        GameObject& canvas = scene.root().AddChild("Canvas");
        GameObject& modals = canvas.AddChild("Modals");
        const std::string web = hub.Url().substr(0, hub.Url().size() - 4);  // without "/hub"
        promo = &BuildPromoCodes(canvas, modals, web);
        BuildPromoCodePanel(canvas, *promo, 0);
        scene.Tick(1.0 / 60);
    }
    void SetUp() override { ASSERT_EQ(hub.error(), ""); }

    // Runs the hub binary a second time as a command-line tool on the running hub's own store, so
    // a code can be added in the middle of a test. The code goes into the command as one bare
    // word.
    void AddCode(const std::string& code, int amount, int quantity) {
        const std::string command = std::string(CASEROLL_HUB_BINARY) + " promo --store " +
                                    hub.Store() + " add " + code + " " + std::to_string(amount) +
                                    " " + std::to_string(quantity) + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Types the code and presses the button; waits for the check to end.
    void Redeem(const std::string& typed) {
        scene.Find("Canvas/PromoCode/Controls/Code")->GetComponent<InputField>()->SetText(typed);
        promo->ChekKodStart();
        WaitIdle();
    }
    void WaitIdle() {
        // Allows 1000 rounds of at least 5 ms, so 5 real seconds or more. A failed ASSERT leaves
        // only this helper, and the test goes on to its own checks.
        for (int i = 0; i < 1000 && promo->activ; ++i) {
            scene.Tick(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(promo->activ) << hub.Log();
    }
    // A window that does not exist counts as not shown, just like a hidden one.
    bool Shown(const char* window) {
        GameObject* w = scene.Find(std::string("Canvas/Modals/") + window);
        return w && w->activeInHierarchy();
    }
    // The window must exist, or this reads through a null pointer; the tests assert Shown first.
    std::string Message(const char* window) {
        return scene.Find(std::string("Canvas/Modals/") + window + "/Panel/Nagrada")
            ->GetComponent<Text>()
            ->text();
    }
    // Hides both windows between two attempts, so that a later Shown can only be the result of the
    // newer one.
    void CloseResults() {
        for (const char* window : {"PromoTrue", "PromoFalse"})
            if (GameObject* w = scene.Find(std::string("Canvas/Modals/") + window))
                w->SetActive(false);
    }

    test::HubProcess hub{CASEROLL_HUB_BINARY};
    std::unique_ptr<Services> services = Services::InMemory();
    Scene scene{*services};
    Coins* coins = nullptr;
    PromokodInternet* promo = nullptr;
};

TEST_F(PromoCodeFlowTest, ALowerCaseCodePaysOnceAndIsThenRefusedOnThisDeviceWithoutAsking) {
    AddCode("GIFT100", 100, 5);
    services->prefs().SetString("Language", "EN");
    const float before = coins->CoinsLoad();
    Redeem("gift100");
    ASSERT_TRUE(Shown("PromoTrue"));
    EXPECT_EQ(Message("PromoTrue"), "you have received 100 $");
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), before + 100);
    // The upper-cased code is itself the preference key, which is why "GiFt100" below is
    // recognised as already used.
    EXPECT_EQ(services->prefs().GetString("GIFT100"), "true");

    CloseResults();
    services->prefs().SetString("Language", "RU");
    Redeem("GiFt100");
    ASSERT_TRUE(Shown("PromoFalse"));
    EXPECT_FALSE(Shown("PromoTrue"));
    EXPECT_EQ(Message("PromoFalse"), "промокод был активирован ранее.");
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), before + 100);
    // Nothing was asked: the code still has four uses on the server.
    EXPECT_NE(hub.Log().find("4 left"), std::string::npos);
}

TEST_F(PromoCodeFlowTest, RefusalsShowTheServersTextAndStoreNothing) {
    const float before = coins->CoinsLoad();
    Redeem("NO-SUCH-CODE");
    ASSERT_TRUE(Shown("PromoFalse"));
    EXPECT_EQ(Message("PromoFalse"), "промокод не найден.");
    // A refused code leaves no mark on the device, so it can be tried again later.
    EXPECT_FALSE(services->prefs().HasKey("NO-SUCH-CODE"));
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), before);
}

TEST_F(PromoCodeFlowTest, APressWhileACheckRunsIsIgnoredAndTheFirstCodeIsRemembered) {
    AddCode("FIRST", 10, 5);
    AddCode("SECOND", 20, 5);
    const float before = coins->CoinsLoad();
    auto* field = scene.Find("Canvas/PromoCode/Controls/Code")->GetComponent<InputField>();
    field->SetText("first");
    // No frame runs between the two presses, so the first check is still under way at the second.
    // Were the second accepted, textPromo would become SECOND and the balance would rise by
    // something other than 10.
    promo->ChekKodStart();
    field->SetText("second");
    promo->ChekKodStart();
    EXPECT_EQ(promo->textPromo, "FIRST");
    WaitIdle();
    EXPECT_FLOAT_EQ(coins->CoinsLoad(), before + 10);
    EXPECT_TRUE(services->prefs().HasKey("FIRST"));
    EXPECT_FALSE(services->prefs().HasKey("SECOND"));
}

TEST_F(PromoCodeFlowTest, AnUnreachableServerShowsTheClientsErrorAndTheNextPressTriesAgain) {
    promo->serverUrl = "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort());
    Redeem("GIFT");
    ASSERT_TRUE(Shown("PromoFalse"));
    // This text comes from the HTTP client and not from the hub, so the test only asks that there
    // is one.
    EXPECT_FALSE(Message("PromoFalse").empty());
    EXPECT_FALSE(services->prefs().HasKey("GIFT"));

    CloseResults();
    promo->serverUrl = hub.Url().substr(0, hub.Url().size() - 4);
    // One use is enough: the first attempt never reached the hub, so it cannot have spent any.
    // That this redeem succeeds also shows that a failed check does not block the next press.
    AddCode("GIFT", 5, 1);
    Redeem("GIFT");
    EXPECT_TRUE(Shown("PromoTrue"));
}
#endif

}  // namespace
}  // namespace cr
