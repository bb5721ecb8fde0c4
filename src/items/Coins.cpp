/*
 * Keeps the balance under the "Coins" setting: a change loads it, adds or subtracts, saves it and
 * redraws the label from the stored value. Loading and saving apply the offset in opposite
 * directions, so they have to change together. Inventory also writes this setting directly and
 * then calls RefreshLabel.
 */
#include "items/Coins.h"

#include "items/Inventory.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/widgets/Text.h"
#include "ui/NumberText.h"

namespace cr {

Prefs& Coins::prefs() const {
    return services().prefs();
}

float Coins::CoinsLoad() const {
    return prefs().GetFloat("Coins") - static_cast<float>(sum);
}

// A balance the disk did not take is said at once, as a failed inventory write is.
void Coins::CoinsSave(float coins) {
    prefs().SetFloat("Coins", coins + static_cast<float>(sum));
    if (prefs().saved()) return;
    services().log.Error("wallet: the balance was not saved");
    // The message window belongs to the Inventory on the same object; without one, only the log
    // tells of the failure.
    if (auto* inventory = GetComponent<Inventory>())
        inventory->ShowMessage(
            "Не удалось сохранить баланс на устройстве. Последнее изменение будет потеряно при "
            "закрытии игры.",
            "The balance could not be saved on the device. The last change will be lost when "
            "the game closes.");
}

void Coins::AddCoins(float amount) {
    CoinsSave(CoinsLoad() + amount);
    RefreshLabel();
}

void Coins::SubtractionCoins(float amount) {
    CoinsSave(CoinsLoad() - amount);
    RefreshLabel();
}

void Coins::RefreshLabel() {
    if (coinsText) coinsText->SetText(MoneyText(CoinsLoad()));
}

void Coins::Awake() {
    // The key is tested rather than the value, so a player who has spent everything keeps a
    // balance of 0.
    if (!prefs().HasKey("Coins")) CoinsSave(startCoins);
    if (CoinsLoad() < 0) CoinsSave(startCoins);
    RefreshLabel();
}

}  // namespace cr
