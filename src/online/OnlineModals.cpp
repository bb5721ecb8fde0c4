// The online layer's modal windows: e-mail confirmation, level-up and update notices, the
// working indicator and the shared message box (last, so it sits above the others).
#include "online/Connector.h"
#include "online/LoadSpinner.h"
#include "online/OnlineScreens.h"
#include "online/OnlineWidgets.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"

namespace cr {
namespace {

using namespace online_ui;

// A modal shows and hides by its dimmer, the panel's parent.
GameObject& WindowOf(GameObject& panel) {
    // The parent is dereferenced unchecked, so pass only a panel that already sits inside its
    // dimmer, as those from ui::Modal do.
    return *panel.parent();
}

// The listener keeps a reference to the window, so the window has to live as long as the button.
// Here the button is always a descendant of the window it hides.
void HideOnClick(Button& button, GameObject& window) {
    button.AddListener([&window] { window.SetActive(false); });
}

// The window starts hidden and is opened through panelConfirmEmail, which the profile's confirm
// button uses. A click on Confirm only calls the connector; nothing attached here closes the
// window.
void ConfirmEmail(Connector& c, GameObject& modals) {
    GameObject& panel = ui::Modal(modals, "ConfirmEmail", {960, 1060});
    GameObject& window = WindowOf(panel);
    Caption(panel, "Title", "Подтверждение e-mail", "E-mail confirmation", 50, 80, ui::kSectionName,
            ui::kText, true);
    Caption(panel, "Hint", "Введите код из письма", "Enter the code from the mail", 150, 80,
            ui::kSmall, ui::kTextSecondary);
    InputField& code = Field(panel, "Code", 250);
    code.characterLimit = 16;
    c.inputFildKod = code;
    Action(panel, "ConfirmButton", "Подтвердить", "Confirm", 410).AddListener([&c] {
        c.EmailConfirmation();
    });
    // Its caption is the cool-down text, in Russian only, set every frame while shown.
    Button& resend =
        ui::MakeButton(panel, "ResendButton", "", ui::ButtonStyle::Secondary, ui::kSmall);
    // Placed by hand because this button is larger than the ones Action makes. It covers 580 to
    // 760 below the panel's top, between Confirm, which ends at 530, and Close, which starts at
    // 820.
    resend.rect().Place({0.5f, 1}, {0, -580}, {840, 180}, {0.5f, 1});
    resend.AddListener([&c] { c.ResendingTheEmail(); });
    c.buttonResendingTheEmail = resend;
    c.textResendingTheEmail = resend.Label();
    HideOnClick(Action(panel, "CloseButton", "Закрыть", "Close", 820, ui::ButtonStyle::Ghost),
                window);
    window.SetActive(false);
    c.panelConfirmEmail = window;
}

// Both texts are left empty here; Connector::LevelUp fills them in when it shows the window.
void LevelUpNotice(Connector& c, GameObject& modals) {
    GameObject& panel = ui::Modal(modals, "LevelUp", {880, 720});
    GameObject& window = WindowOf(panel);
    Caption(panel, "Title", "Новый уровень", "Level up", 50, 80, ui::kSectionName, ui::kText, true);
    c.textLevelUp = Value(panel, "Level", 150, 140, ui::kTitle, ui::kAccent, true);
    c.textLevelUpMessage = Value(panel, "Message", 320, 140);
    HideOnClick(Action(panel, "OkButton", "Отлично", "Great", 520), window);
    window.SetActive(false);
    c.panelLevelUp = window;
}

void UpdateNotice(Connector& c, GameObject& modals) {
    GameObject& panel = ui::Modal(modals, "Update", {900, 820});
    GameObject& window = WindowOf(panel);
    c.textUpdate = Value(panel, "Notice", 60, 400);
    Action(panel, "UpdateButton", "Обновить", "Update", 500).AddListener([&c] {
        c.OpenGooglePlay();
    });
    // The game goes on offline; the notice must not trap the player.
    HideOnClick(Action(panel, "LaterButton", "Позже", "Later", 660, ui::ButtonStyle::Ghost),
                window);
    window.SetActive(false);
    c.panelUpdate = window;
}

// This window has no button, so the player cannot dismiss it: whoever shows it through
// loadAnimation must also hide it.
void WorkingIndicator(Connector& c, GameObject& modals) {
    GameObject& window = ui::Fill(modals, "Working");
    // The full-size dimmer takes the clicks, which keeps the controls beneath it out of reach
    // while work is going on.
    window.AddComponent<Image>(ui::kDim).raycastTarget = true;
    GameObject& spinner = window.AddChild("Spinner");
    spinner.rect().Place({0.5f, 0.5f}, {0, 80}, {140, 140});
    ui::Outline(spinner, 70, ui::kAccent, 14);
    GameObject& dot = spinner.AddChild("Dot");
    // A plain ring looks still while it turns, so the dot makes the motion visible. The ring's
    // line is 14 wide, and the offset of 7 puts the dot's centre half a line below the top edge. A
    // radius of 17 on a 34 square makes it round.
    dot.rect().Place({0.5f, 1}, {0, -7}, {34, 34});
    dot.AddComponent<Image>(ui::kText, 17);
    // Attached to the ring and not to the window, so that the dimmer and the caption do not turn
    // with it.
    spinner.AddComponent<LoadSpinner>();
    c.loadText = Value(window, "Caption", 1080, 80, ui::kBody, ui::kText, true);
    window.SetActive(false);
    c.loadAnimation = window;
}

void MessageBox(Connector& c, GameObject& modals) {
    GameObject& panel = ui::Modal(modals, "Message", {880, 620});
    GameObject& window = WindowOf(panel);
    c.errorText = Value(panel, "Text", 60, 320);
    HideOnClick(Action(panel, "OkButton", "OK", "OK", 440), window);
    window.SetActive(false);
    c.errorPanel = window;
}

}  // namespace

// Each builder adds its window hidden and stores it in the connector. Later windows sit above
// earlier ones, so the working indicator covers the first three, while the message box can still
// be read and closed over it.
void BuildOnlineModals(Connector& connector, GameObject& modals) {
    ConfirmEmail(connector, modals);
    LevelUpNotice(connector, modals);
    UpdateNotice(connector, modals);
    WorkingIndicator(connector, modals);
    MessageBox(connector, modals);
}

}  // namespace cr
