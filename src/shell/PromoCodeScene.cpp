#include "shell/PromoCodeScene.h"

#include "online/OnlineWidgets.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "scene/Ui.h"
#include "shell/PromokodInternet.h"

namespace cr {
namespace {

using namespace online_ui;

// A result window: its "Panel" holds the "Nagrada" label the check fills.
GameObject& ResultWindow(GameObject& modals, std::string name, std::string ru, std::string en,
                         Color color) {
    GameObject& panel = ui::Modal(modals, std::move(name), {900, 600});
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
    promo.trueEndFalseActive[0] =
        ResultWindow(modals, "PromoTrue", "Промокод принят", "Promo code accepted", ui::kPositive);
    promo.trueEndFalseActive[1] = ResultWindow(modals, "PromoFalse", "Промокод не принят",
                                               "Promo code refused", ui::kNegative);
    return promo;
}

GameObject& BuildPromoCodePanel(GameObject& parent, PromokodInternet& promo) {
    GameObject& panel = parent.AddChild("PromoCode");
    panel.rect().Place({0.5f, 0}, {0, ui::kMargin}, {1000, 420}, {0.5f, 0});
    auto& background = panel.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
    background.outlineColor = ui::kOutline;
    background.outlineWidth = 3;
    Caption(panel, "Title", "Промокод", "Promo code", 30, 70, ui::kSectionName, ui::kText, true);
    InputField& field = Field(panel, "Code", 120);
    field.characterLimit = 32;
    promo.fieldText = field;
    Action(panel, "RedeemButton", "Активировать", "Redeem", 260).AddListener([&promo] {
        promo.ChekKodStart();
    });
    return panel;
}

}  // namespace cr
