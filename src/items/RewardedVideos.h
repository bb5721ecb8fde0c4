#pragma once

#include <functional>

namespace cr {

// What the game modes ask of the rewarded videos on "Camera" (`Advertising`, in the shell): a
// reward paid once, on the frame after a video was watched to the end, and never otherwise.
class RewardedVideos {
public:
    virtual ~RewardedVideos() = default;
    // A doubled sale of `amount` coins; with `sell`, that sale pays them.
    virtual void SellX2Reward(float amount, std::function<void(float amount)> sell = {}) = 0;
    // A video whose reward is `reward` itself.
    virtual void RewardedVideoFor(std::function<void()> reward) = 0;
};

}  // namespace cr
