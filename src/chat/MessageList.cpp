/*
 * Sums the heights of the messages on each update and, when the total has changed, resizes the
 * content and has its column laid out again.
 */
#include "chat/MessageList.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/LayoutGroup.h"
#include "platform/widgets/ScrollRect.h"

namespace cr {

void MessageList::Update() {
    float height = 2 * padding;
    for (auto& child : gameObject().children()) height += child.rect().sizeDelta.y + spacing;
    RectTransform& content = rect();
    if (std::abs(content.sizeDelta.y - height) < 0.5f) return;
    // Taken before the resize, which changes how far the view can scroll; content too short to
    // scroll counts as being at the bottom.
    const bool atBottom =
        !scroll || scroll->verticalPosition() >= 0.999f || scroll->MaxScroll() <= 0;
    content.sizeDelta.y = height;
    if (auto* column = GetComponent<LayoutGroup>()) column->MarkChanged();
    if (scroll && atBottom) scroll->SetVerticalPosition(1);
}

}  // namespace cr
