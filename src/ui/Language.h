#pragma once

#include <string>

#include "platform/Component.h"

namespace cr {

class Prefs;

// The language rule: Russian exactly when the stored "Language" is "RU", else English.
bool IsRussian(const Prefs& prefs);
// The variant of a two-language text for the current language.
const std::string& Localized(const Prefs& prefs, const std::string& ru, const std::string& en);

// Shows its object's text (or picture) in the language that is set each time the object
// becomes active.
class Language : public Component {
public:
    bool imgEndText = false;  // true: switch the picture; false: the text
    std::string textRU;
    std::string textEN;
    std::string imgRu;
    std::string imgEn;

    Language() = default;
    Language(std::string ru, std::string en) : textRU(std::move(ru)), textEN(std::move(en)) {}

protected:
    void OnEnable() override;
};

}  // namespace cr
