#pragma once

namespace cr {

class GameObject;

// Where the rows of the settings list go, top to bottom.
enum SettingsRowIndex {
    kSoundRow,
    kWinSoundRow,
    kMusicRow,
    kBackgroundRow,
    kLanguageRow,
    kFrameRateRow,
    kFpsCounterRow,
    kAvatarRow,
    kPromoCodeRow,
    kQuickOpenRow,
    kReducedMotionRow,
    kLargeTextRow,
    kGroupPageRow,
    kSettingsRowCount
};
// How tall the list is with every row and the quit button under them.
float SettingsListHeight();

// A row of the settings list, `index` rows from the top: the name on the left (Russian or
// English), the controls in the returned area on the right.
GameObject& SettingsRow(GameObject& list, int index, const char* name, const char* ru,
                        const char* en);

}  // namespace cr
