/*
 * Runs one spot at a time on a clock of its own. Play stores the creative with its callbacks and
 * draws the first frame, Update advances the time and reports the end, and Close hides the screen
 * and tells whether the end was reached. Reaching the end does not stop playback: the last picture
 * stays up until Close is called.
 */
#include "platform/ads/AdPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cr {
namespace {

constexpr float kZoom = 0.12f;  // how much a picture grows while it is on screen

}  // namespace

void AdPlayer::Awake() {
    services().ads().SetScreen(this);
    if (screen) screen->SetActive(false);
}

void AdPlayer::OnDestroy() {
    services().ads().SetScreen(nullptr);
}

void AdPlayer::Play(const AdCreative& creative, Playback playback) {
    creative_ = creative;
    playback_ = std::move(playback);
    elapsed_ = 0;
    playing_ = true;
    reachedEnd_ = false;
    if (caption) caption->SetText(russian && russian() ? creative_.captionRu : creative_.captionEn);
    if (screen) screen->SetActive(true);
    if (sound) {
        sound->SetVolume(volume ? volume() : 1.0f);
        sound->Play();
    }
    ShowFrame();
}

void AdPlayer::Update() {
    if (!playing_) return;
    elapsed_ += services().time.deltaTime();
    // The flag goes up before the callback and stays up until the next Play, so `finished` fires
    // at most once per spot.
    if (!reachedEnd_ && elapsed_ >= creative_.seconds) {
        reachedEnd_ = true;
        if (playback_.finished) playback_.finished();
    }
    ShowFrame();
}

void AdPlayer::ShowFrame() {
    const auto count = creative_.pictures.size();
    if (count == 0) return;
    // Three pictures over 12 seconds get slices of 4: at 9 seconds the index is 2 and a quarter of
    // its slice has passed, so the scale is 1.03. At 12 seconds the division gives 3, which the
    // outer min brings back to 2.
    const double slice = creative_.seconds / static_cast<double>(count);
    const double at = std::min(elapsed_, creative_.seconds);
    const auto index = std::min(count - 1, static_cast<std::size_t>(at / slice));
    if (picture) {
        picture->sprite = creative_.pictures[index];
        const double within = (at - static_cast<double>(index) * slice) / slice;
        const float grow = 1.0f + kZoom * static_cast<float>(std::clamp(within, 0.0, 1.0));
        picture->gameObject().rect().scale = {grow, grow};
    }
    if (countdown) {
        // Rounded up, so 2.1 seconds left reads 3.
        const double left = creative_.seconds - elapsed_;
        countdown->SetText(left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "✓");
    }
}

void AdPlayer::Close() {
    if (!playing_) return;
    playing_ = false;
    if (sound) sound->Stop();
    if (screen) screen->SetActive(false);
    // Taken first: the report may start the next spot on this player.
    Playback ended = std::move(playback_);
    playback_ = {};
    if (ended.closed) ended.closed(reachedEnd_);
}

}  // namespace cr
