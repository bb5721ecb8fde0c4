#include "items/Coins.h"

#include "ui/NumberText.h"
#include "platform/Services.h"
#include "platform/widgets/Text.h"

namespace cr {

Prefs& Coins::prefs() const { return services().prefs(); }

float Coins::CoinsLoad() const { return prefs().GetFloat("Coins") - static_cast<float>(sum); }

void Coins::CoinsSave(float coins) { prefs().SetFloat("Coins", coins + static_cast<float>(sum)); }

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
    if (!prefs().HasKey("Coins")) CoinsSave(startCoins);
    if (CoinsLoad() < 0) CoinsSave(startCoins);
    RefreshLabel();
}

}  // namespace cr
