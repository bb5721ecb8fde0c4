#pragma once

namespace cr {

class Connector;
class GameObject;

// The online layer's screens, bound to `connector`: the registration/login panel and the own
// profile in the Profile section; the confirmation panel, the working indicator, the message
// box, the update notice and the level-up notice among the modals.
void BuildOnlineScreens(Connector& connector, GameObject& profileSection, GameObject& modals);

// Parts of it, one per file.
void BuildProfileSection(Connector& connector, GameObject& profileSection);
// The own profile: header, statistics and the badge grids.
void BuildProfilePanel(Connector& connector, GameObject& profileSection);
void BuildOnlineModals(Connector& connector, GameObject& modals);
// The unlock notices and another player's profile.
void BuildProfileModals(Connector& connector, GameObject& modals);

}  // namespace cr
