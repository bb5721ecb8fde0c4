#pragma once

#include <functional>

namespace cr {

class Connector;
class GameObject;

// The chat, bound to `connector`: in `chatSection` the chat panel (messages, smileys, the line
// being written) over a sign-in card for players who are not online; the missed-messages badge
// on `chatButton`; the moderator's ban buttons in the other-player profile's moderation panel.
// `signIn` takes the player to the login.
void BuildChatSection(Connector& connector, GameObject& chatSection, GameObject& chatButton,
                      std::function<void()> signIn);

}  // namespace cr
