/*
 * Shows one menu section at a time and puts its name, in the player's language, in the top bar.
 * The section and name lists are matched by index, and the start of the scene opens entry 0.
 */
#include "shell/SwichCategories.h"

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"

namespace cr {

void SwichCategories::ShowName(std::size_t index) {
    // A section without an entry in the name list leaves the previous name standing.
    if (!barCategoriesName || index >= nameCategori.size()) return;
    auto& name = nameCategori[index];
    barCategoriesName->SetText(
        Localized(services().prefs(), name.nameCategoriesRU, name.nameCategoriesEN));
}

void SwichCategories::ActiveCategories(int indexCategories) {
    if (indexCategories < 0 || static_cast<std::size_t>(indexCategories) >= categories.size())
        return;
    auto index = static_cast<std::size_t>(indexCategories);
    // The chosen section is switched off too if it was showing, then on again below.
    for (auto& section : categories)
        if (section && section->activeSelf()) section->SetActive(false);
    if (auto& section = categories[index]) section->SetActive(true);
    ShowName(index);
    // Only a switch made here plays the sound; LastCategories shows the home section silently.
    if (auto* sound = GetComponent<AudioSource>()) sound->Play();
}

void SwichCategories::LastCategories() {
    if (categories.empty()) return;
    if (auto& home = categories[0]) home->SetActive(true);
    ShowName(0);
}

void SwichCategories::CloseMenu(GameObject& menu) {
    if (auto* animator = menu.GetComponent<Animator>()) animator->Play("Close");
}

}  // namespace cr
