/*
 * Builds the promo code feature in two steps: a service object with its two result windows, then a
 * settings row that feeds it. The row takes the service as an argument, so BuildPromoCodes comes
 * first. Pressing the redeem button starts the service's check, which reads the field linked here.
 */
#include "shell/PromoCodeScene.h"

#include "online/OnlineWidgets.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "shell/PromokodInternet.h"
#include "shell/SettingsRow.h"
#include "ui/Language.h"
#include "ui/Ui.h"

namespace cr {
namespace {

using namespace online_ui;

// A result window: its "Panel" holds the "Nagrada" label the check fills.
GameObject& ResultWindow(GameObject& modals, std::string name, std::string ru, std::string en,
                         Color color) {
    GameObject& panel = ui::Modal(modals, std::move(name), {900, 600});
    // The modal's panel sits inside the window, which is the part to show and hide.
    GameObject& window = *panel.parent();
    Caption(panel, "Title", std::move(ru), std::move(en), 50, 80, ui::kSectionName, color, true);
    Value(panel, "Nagrada", 160, 200);
    Action(panel, "OkButton", "Закрыть", "Close", 420).AddListener([&window] {
        window.SetActive(false);
    });
    window.SetActive(false);
    return window;
}

}  // namespace

PromokodInternet& BuildPromoCodes(GameObject& canvas, GameObject& modals,
                                  const std::string& serverUrl) {
    auto& promo = canvas.AddChild("PromoCodes").AddComponent<PromokodInternet>();
    promo.serverUrl = serverUrl;
    // The position carries the meaning: 0 is the accepted window and 1 the refused one.
    promo.trueEndFalseActive[0] =
        ResultWindow(modals, "PromoTrue", "Промокод принят", "Promo code accepted", ui::kPositive);
    promo.trueEndFalseActive[1] = ResultWindow(modals, "PromoFalse", "Промокод не принят",
                                               "Promo code refused", ui::kNegative);
    return promo;
}

GameObject& BuildPromoCodePanel(GameObject& list, PromokodInternet& promo, int index) {
    GameObject& controls = SettingsRow(list, index, "PromoCode", "Промокод", "Promo code");
    InputField& field = Field(controls, "Code", 0);
    field.gameObject().rect().Place({0, 0.5f}, {0, 0}, {240, 96}, {0, 0.5f});
    field.characterLimit = 32;
    // The service holds a single field, so building another row would redirect it to the newer
    // one.
    promo.fieldText = field;

    Button& redeem =
        ui::MakeButton(controls, "RedeemButton", "Redeem", ui::ButtonStyle::Primary, ui::kSmall);
    redeem.rect().Place({1, 0.5f}, {0, 0}, {290, 96}, {1, 0.5f});
    if (Text* label = redeem.Label())
        label->gameObject().AddComponent<Language>("Активировать", "Redeem");
    // The service is captured by reference and must outlive the button.
    redeem.AddListener([&promo] { promo.ChekKodStart(); });
    // SettingsRow returns the area for controls; its parent is the whole row.
    return *controls.parent();
}

}  // namespace cr
