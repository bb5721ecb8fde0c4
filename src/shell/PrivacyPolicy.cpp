/*
 * A missing key shows the panel, while a stored answer is replayed through the handler the buttons
 * use, so subscribers hear it at each start.
 */
#include "shell/PrivacyPolicy.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace cr {

void PrivacyPolicy::Start() {
    Prefs& prefs = services().prefs();
    if (prefs.HasKey(kKey)) {
        AcceptAndOptOutThePrivacyPolicy(prefs.GetBool(kKey));
        return;
    }
    if (PanelPrivacyPolicy) PanelPrivacyPolicy->SetActive(true);
}

void PrivacyPolicy::AcceptAndOptOutThePrivacyPolicy(bool acceptAndOptOut) {
    // The event keeps no answer, so a handler subscribed later misses it.
    if (!EventPrivacyPolicy.empty()) EventPrivacyPolicy.Raise(acceptAndOptOut);
    services().prefs().SetBool(kKey, acceptAndOptOut);
    if (PanelPrivacyPolicy) scene().Destroy(*PanelPrivacyPolicy);
}

void PrivacyPolicy::OpenPrivacyPolicy() {
    services().application.OpenURL(privacyUrl);
}

}  // namespace cr
