// Connector: the own profile and the refreshed user record. The badge grids, the badge pictures
// and the unlock notices come with the badge lists of the scene.
#include "items/NumberText.h"
#include "online/Connector.h"
#include "online/models/ProfilMach.h"
#include "platform/GameObject.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"

namespace cr {

void Connector::OpenProfil() {
    const bool online = Online();
    if (online) {
        if (panelProfil) panelProfil->SetActive(true);
        OpenMyProfil();
        if (panelRegistration) panelRegistration->SetActive(false);
    } else {
        if (panelRegistration) panelRegistration->SetActive(true);
        if (panelProfil) panelProfil->SetActive(false);
    }
}

void Connector::OpenMyProfil() {
    if (!myDateInfo) return;
    const User& user = *myDateInfo;
    const int xp = ProfilMach::UserXp(user.Xp);
    if (profilUI.nickname) profilUI.nickname->SetText(user.Nicename.value_or(""));
    if (profilUI.lvlText)
        profilUI.lvlText->SetText(
            FormatText("Lvl: {0}", std::to_string(ProfilMach::UserLvl(user.Xp))));
    if (profilUI.xpText) profilUI.xpText->SetText(FormatText("{0}/1000", std::to_string(xp)));
    if (profilUI.sliderLvl) profilUI.sliderLvl->SetValueWithoutNotify(static_cast<float>(xp));
}

// Only the counter and the record change now; the profile's texts wait for its next opening.
void Connector::UpdateInfo(User user, int online) {
    if (onlineText) onlineText->SetText(FormatText("- {0}", std::to_string(online)));
    myDateInfo = std::move(user);
}

void Connector::OpenPin(Pin) {}

void Connector::OpenStripes(Stripe) {}

}  // namespace cr
