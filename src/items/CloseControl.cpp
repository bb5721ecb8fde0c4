/*
 * Builds a bottom-centre button, labelled in Russian and English, whose listener hides the given
 * window.
 */
#include "items/CloseControl.h"

#include "items/Drop.h"
#include "platform/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"
#include "ui/Ui.h"

namespace cr {

Button& AddCloseControl(GameObject& panel, GameObject& window) {
    Button& close = ui::MakeButton(panel, "Close", "Close", ui::ButtonStyle::Secondary);
    close.Label()->gameObject().AddComponent<Language>("Закрыть", "Close");
    close.gameObject().rect().Place({0.5f, 0}, {0, 50}, {420, 124}, {0.5f, 0});
    // The listener holds the window by reference, so the window has to live as long as the button
    // can be pressed.
    close.AddListener([&window] {
        Drop::PlayClick(window.scene());
        window.SetActive(false);
    });
    return close;
}

}  // namespace cr
