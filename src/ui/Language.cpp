/*
 * Picks Russian or English by reading the stored setting afresh on each call, so an object already
 * on screen changes language only when it is next enabled.
 */
#include "ui/Language.h"

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cr {

bool IsRussian(const Prefs& prefs) {
    return prefs.GetString("Language") == "RU";
}

// Returns a reference to one of the arguments, so both must outlive its use.
const std::string& Localized(const Prefs& prefs, const std::string& ru, const std::string& en) {
    return IsRussian(prefs) ? ru : en;
}

void Language::OnEnable() {
    bool russian = IsRussian(services().prefs());
    if (imgEndText) {
        if (auto* image = GetComponent<Image>()) image->sprite = russian ? imgRu : imgEn;
    } else if (auto* text = GetComponent<Text>()) {
        text->SetText(russian ? textRU : textEN);
    }
}

}  // namespace cr
