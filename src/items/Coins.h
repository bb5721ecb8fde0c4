#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Prefs;
class Text;

// The coin wallet, on "Camera". It keeps no balance in memory: every operation reads the
// settings store and writes it back, and the stored value is the balance plus `sum`.
class Coins : public Component {
public:
    // A fixed offset of the stored value; every build that reads an existing store must use the
    // same one. It is 0: the store is sealed, so an offset hides nothing more, and any other
    // value costs precision in the stored float (with 17, two sales of 0.03 showed 0.06000137).
    static constexpr int sum = 0;

    Ref<Text> coinsText;
    float startCoins = 0;

    float CoinsLoad() const;
    void CoinsSave(float coins);
    void AddCoins(float amount);
    // Does not check the balance; the caller does.
    void SubtractionCoins(float amount);
    // Shows the stored balance.
    void RefreshLabel();

protected:
    // New player: startCoins; a balance below 0 is reset at start; then the label.
    void Awake() override;

private:
    Prefs& prefs() const;
};

}  // namespace cr
