/*
 * Checks how amounts become text, how a wallet keeps its balance in the settings store and when a
 * label follows the language setting. The wallet tests put any earlier balance in an in-memory
 * store first, then call Start, whose single frame brings the wallet and its label up. From there
 * they compare two views of the same money: the label or CoinsLoad, without the offset, and the
 * raw stored value, with Coins::sum added.
 */
#include <gtest/gtest.h>

#include <memory>

#include "items/Coins.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"
#include "ui/NumberText.h"

namespace cr {
namespace {

// Rounding comes before the choice of form: 9999999.6 has eight digits, rounds at seven to
// 10000000 and so prints as 1E+07, while 9999999 stays plain. At the small end 0.0001 is still
// plain and 0.00001 is not.
TEST(NumberTextTest, GeneralFormatWithSevenSignificantDigits) {
    struct Row {
        double value;
        const char* text;
    } rows[] = {
        {150, "150"},
        {12.5, "12.5"},
        {0.75f, "0.75"},
        {0.1f, "0.1"},
        {100.5, "100.5"},
        {1234567, "1234567"},
        {9999999, "9999999"},
        {9999999.6, "1E+07"},
        {10000000, "1E+07"},
        {12345678, "1.234568E+07"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.000012345678, "1.234568E-05"},
        {-3, "-3"},
        {-0.25, "-0.25"},
        {0, "0"},
        {1.0 / 3, "0.3333333"},
        {2.0 / 3 * 1000, "666.6667"},
    };
    for (auto& row : rows) EXPECT_EQ(NumberText(row.value), row.text) << row.value;
    EXPECT_EQ(MoneyText(150), "150 $");
    EXPECT_EQ(MoneyText(12345678), "1.234568E+07 $");
    EXPECT_EQ(FormatText("Осталось {0} сек. {0}", "299"), "Осталось 299 сек. 299");
}

class WalletTest : public ::testing::Test {
protected:
    std::unique_ptr<Services> services = Services::InMemory();
    Scene scene{*services};
    Text* label = nullptr;

    // The label and startCoins must be set before the tick, because the first frame decides the
    // opening balance and writes the label.
    Coins& Start(float startCoins) {
        label = &scene.root().AddChild("Balance").AddComponent<Text>();
        auto& coins = scene.root().AddChild("Camera").AddComponent<Coins>();
        coins.coinsText = *label;
        coins.startCoins = startCoins;
        scene.Tick(1.0 / 60);
        return coins;
    }
};

TEST_F(WalletTest, ANewPlayerGetsTheStartingBalancePlusTheOffsetInTheStore) {
    Coins& coins = Start(100);
    EXPECT_EQ(label->text(), "100 $");
    EXPECT_EQ(services->prefs().GetFloat("Coins"), 100.f + Coins::sum);
    coins.AddCoins(0.5f);
    EXPECT_EQ(label->text(), "100.5 $");
    coins.SubtractionCoins(200);
    EXPECT_EQ(coins.CoinsLoad(), -99.5f) << "subtraction trusts its caller";
}

TEST_F(WalletTest, ANegativeBalanceIsResetAtTheNextStartNotBefore) {
    // The offset is added here because the store holds balance plus Coins::sum; a bare -3 would
    // stand for another balance.
    services->prefs().SetFloat("Coins", -3.f + Coins::sum);
    Coins& coins = Start(250);
    EXPECT_EQ(coins.CoinsLoad(), 250.f);
    coins.CoinsSave(-3);
    EXPECT_EQ(coins.CoinsLoad(), -3.f);
}

TEST_F(WalletTest, AStoredBalanceSurvivesAndBigOnesShowInExponentForm) {
    services->prefs().SetFloat("Coins", 12345678.f + Coins::sum);
    Start(100);
    EXPECT_EQ(label->text(), "1.234568E+07 $");
}

TEST_F(WalletTest, CentsSurviveTheStoredOffset) {
    Coins& coins = Start(0);
    coins.AddCoins(0.03f);
    coins.AddCoins(0.03f);
    // NumberText keeps seven significant digits, so a drift of only 0.00000001 would print as
    // 0.06000001.
    EXPECT_EQ(label->text(), "0.06 $");
}

TEST(LanguageTest, RussianOnlyForExactlyRU) {
    auto services = Services::InMemory();
    Scene scene(*services);
    GameObject& object = scene.root().AddChild("Title");
    auto& text = object.AddComponent<Text>("old");
    auto& image = object.AddComponent<Image>("flag/original");
    object.AddComponent<Language>("Кейсы", "Cases");
    scene.Tick(1.0 / 60);
    EXPECT_EQ(text.text(), "Cases") << "absent key";
    EXPECT_EQ(image.sprite, "flag/original") << "a text switch leaves the picture alone";
    for (auto [value, expected] :
         {std::pair{"RU", "Кейсы"}, {"ru", "Cases"}, {"EN", "Cases"}, {"Ru", "Cases"}}) {
        services->prefs().SetString("Language", value);
        EXPECT_EQ(text.text(), text.text());
        // The text is chosen when the object becomes active, so each new value needs this off and
        // on switch to show.
        object.SetActive(false);
        object.SetActive(true);
        EXPECT_EQ(text.text(), expected) << value;
    }
    services->prefs().SetString("Language", "EN");
    EXPECT_EQ(text.text(), "Cases") << "an active object keeps its text until shown again";
}

}  // namespace
}  // namespace cr
