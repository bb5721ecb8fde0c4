#pragma once

namespace cr {

class GameObject;

// A row of the settings list, `index` rows from the top: the name on the left (Russian or
// English), the controls in the returned area on the right.
GameObject& SettingsRow(GameObject& list, int index, const char* name, const char* ru,
                        const char* en);

}  // namespace cr
