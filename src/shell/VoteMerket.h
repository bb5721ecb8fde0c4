#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class GameObject;

// Invites the player to rate the game every `timeVote` seconds, until the player has gone to
// the store page from it once.
class VoteMerket : public Component {
public:
    // The rate buttons: open the store page and stop asking for good.
    void Vote(int x);
    // "Later": hide the panel; it comes back after `timeVote` seconds.
    void CloseVote();
    // Stops the prompt for good once the player has voted.
    void ChekVote();

    static constexpr const char* kKey = "Vote";

    Ref<GameObject> panelVoteMarket;
    float timeVote = 600;
    float timer = 0;
    std::string storeAppId;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace cr
