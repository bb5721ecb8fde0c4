/*
 * Closing only deactivates the panel, so its objects survive and can be shown again.
 */
#include "shell/Menu.h"

#include "platform/GameObject.h"

namespace cr {

void Menu::Close() {
    gameObject().SetActive(false);
}

}  // namespace cr
