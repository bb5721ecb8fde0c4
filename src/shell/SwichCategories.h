#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class GameObject;
class Text;

// Switches between the main sections of the menu and shows the section's name in the top bar.
class SwichCategories : public Component {
public:
    struct NameCategories {
        std::string nameCategoriesRU;
        std::string nameCategoriesEN;
    };

    std::vector<Ref<GameObject>> categories;  // index 0 is the home section
    std::vector<NameCategories> nameCategori;
    Ref<Text> barCategoriesName;

    // Hides every active section, shows section `indexCategories`, names it, plays the switch
    // sound.
    void ActiveCategories(int indexCategories);
    // Shows the home section (others stay as they are).
    void LastCategories();
    // Starts the "Close" animation of a menu.
    void CloseMenu(GameObject& menu);

protected:
    void Start() override { LastCategories(); }

private:
    void ShowName(std::size_t index);
};

}  // namespace cr
