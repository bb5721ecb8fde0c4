#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class GameObject;

// The consent answer, shared by every PrivacyPolicy; subscribers leave by their token.
class ConsentEvent {
public:
    int Subscribe(std::function<void(bool)> handler) {
        handlers_[++last_] = std::move(handler);
        return last_;
    }
    void Unsubscribe(int token) { handlers_.erase(token); }
    bool empty() const { return handlers_.empty(); }
    void Raise(bool accepted) {
        auto handlers = handlers_;  // a handler may unsubscribe
        for (auto& [token, handler] : handlers) handler(accepted);
    }

private:
    std::map<int, std::function<void(bool)>> handlers_;
    int last_ = 0;
};

// Asks once whether the player accepts the privacy policy, remembers the answer and hands it
// to the ad network, which starts only once the answer is known.
class PrivacyPolicy : public Component {
public:
    // The accept (true) and decline (false) buttons; also the stored answer at each start.
    void AcceptAndOptOutThePrivacyPolicy(bool acceptAndOptOut);
    // Opens the ad network's privacy page.
    void OpenPrivacyPolicy();

    static inline ConsentEvent EventPrivacyPolicy;
    static constexpr const char* kKey = "PrivacyPolicy";

    Ref<GameObject> PanelPrivacyPolicy;
    std::string privacyUrl;

protected:
    void Start() override;
};

}  // namespace cr
