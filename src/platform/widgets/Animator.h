#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Component.h"

namespace cr {

// Named animation states. A state runs for its duration, calling `apply` with progress 0..1
// every frame, and `onEnd` once when it completes.
class Animator : public Component {
public:
    struct State {
        double duration = 0.2;
        std::function<void(GameObject&, float progress)> apply;
        std::function<void(GameObject&)> onEnd;
    };

    void AddState(const std::string& name, State state) { states_[name] = std::move(state); }
    // Starts a state from its beginning; an unknown name is ignored.
    void Play(const std::string& name);
    const std::string& currentState() const { return current_; }
    bool isPlaying() const { return !current_.empty(); }

protected:
    void Update() override;

private:
    void Step(double dt);
    std::map<std::string, State> states_;
    std::string current_;
    double elapsed_ = 0;
};

}  // namespace cr
