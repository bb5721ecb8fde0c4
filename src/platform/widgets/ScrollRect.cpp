/*
 * Keeps scrolled content within its bounds and lets it glide on after a drag; ScrollBy does the
 * clamping for both the glide and the per-frame correction.
 */
#include "platform/widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Services.h"

namespace cr {

float ScrollRect::MaxScroll() const {
    if (!content) return 0;
    return std::max(0.f, content->rect().Size().y - rect().Size().y);
}

void ScrollRect::ScrollBy(Vec2 delta) {
    if (!content) return;
    auto& pos = content->rect().anchoredPosition;
    if (vertical) pos.y = std::clamp(pos.y + delta.y, 0.f, MaxScroll());
    if (horizontal) {
        float maxX = std::max(0.f, content->rect().Size().x - rect().Size().x);
        // Sideways the content moves left, so its range is negative: 1500 wide in a 1000 viewport
        // gives -500 to 0.
        pos.x = std::clamp(pos.x + delta.x, -maxX, 0.f);
    }
}

float ScrollRect::verticalPosition() const {
    float max = MaxScroll();
    return max == 0 || !content ? 0 : content->rect().anchoredPosition.y / max;
}

void ScrollRect::SetVerticalPosition(float t) {
    if (content) content->rect().anchoredPosition.y = std::clamp(t, 0.f, 1.f) * MaxScroll();
}

void ScrollRect::Update() {
    // The content may have shrunk (a card sold, a list refilled): pull it back into bounds.
    if (!dragging) ScrollBy({});
    if (dragging || (velocity.x == 0 && velocity.y == 0)) return;
    auto dt = static_cast<float>(services().time.deltaTime());
    ScrollBy(velocity * dt);
    // The power makes slowing independent of frame rate: at 0.135, two half-second frames keep
    // about 0.367 each, together 0.135 again.
    velocity = velocity * std::pow(decelerationRate, dt);
    if (velocity.Length() < 1) velocity = {};
}

}  // namespace cr
