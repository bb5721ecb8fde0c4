// The profile's modal windows: the notices of a newly unlocked pin or stripe, and another
// player's profile opened from a chat message.
#include "online/Connector.h"
#include "online/OnlineScreens.h"
#include "online/OnlineWidgets.h"
#include "online/ProfileWidgets.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cr {
namespace {

using namespace online_ui;
using namespace profile_ui;

// The dimmer, the panel's parent, is what shows and hides.
GameObject& CloseButton(GameObject& panel, float top, const char* ru, const char* en) {
    GameObject& window = *panel.parent();
    Action(panel, "CloseButton", ru, en, top).AddListener([&window] { window.SetActive(false); });
    window.SetActive(false);
    return window;
}

struct Notice {
    GameObject& window;
    Ref<Image> picture;
};

Notice UnlockNotice(GameObject& modals, const char* name, const char* ru, const char* en) {
    GameObject& panel = ui::Modal(modals, name, {880, 860});
    Caption(panel, "Title", ru, en, 50, 80, ui::kSectionName, ui::kText, true);
    Ref<Image> picture = BadgePicture(panel, "Picture", 170, 360);
    return {CloseButton(panel, 620, "Отлично", "Great"), picture};
}

void UserProfil(Connector& c, GameObject& modals) {
    GameObject& panel = ui::Modal(modals, "UserProfil", {960, 1500});
    Header(panel, c.userProfilUI, 40);
    StatisticRows(panel, c.userProfilUI, 360);

    // The chat puts the moderator's ban controls in here.
    GameObject& moderation = panel.AddChild("Moderation");
    moderation.rect().Place({0.5f, 1}, {0, -1030}, {840, 260}, {0.5f, 1});
    moderation.SetActive(false);
    c.panelModerationProfil = moderation;
    c.panelUserProfil = CloseButton(panel, 1330, "Закрыть", "Close");
}

}  // namespace

void BuildProfileModals(Connector& c, GameObject& modals) {
    Notice pin = UnlockNotice(modals, "OpenPin", "Новый значок!", "New pin!");
    c.panelOpenPin = pin.window;
    c.imageOpenPin = pin.picture;
    Notice stripe = UnlockNotice(modals, "OpenStripes", "Новая нашивка!", "New stripe!");
    c.panelOpenStripes = stripe.window;
    c.imageOpenStripes = stripe.picture;
    UserProfil(c, modals);
}

}  // namespace cr
