#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ads/AdNetwork.h"

namespace cr {

class AudioSource;
class GameObject;
class Image;
class Text;

// Plays the network's spots full-screen: each picture in turn with a slow zoom, the caption,
// a countdown to the end, and a close control that works from the first moment. It registers
// itself as the network's screen when it wakes.
class AdPlayer : public Component, public AdScreen {
public:
    void Play(const AdCreative& creative, Playback playback) override;
    // The close control: ends the spot; watched to the end only once the countdown ran out.
    void Close();
    bool playing() const { return playing_; }

    Ref<GameObject> screen;  // shown while a spot plays
    Ref<Image> picture;
    Ref<Text> caption;
    Ref<Text> countdown;
    Ref<AudioSource> sound;
    // Chosen by the game: which caption to show and how loud the spot's sound is.
    std::function<bool()> russian;
    std::function<float()> volume;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowFrame();

    AdCreative creative_;
    Playback playback_;
    double elapsed_ = 0;
    bool playing_ = false;
    bool reachedEnd_ = false;
};

}  // namespace cr
