#pragma once

#include "platform/Math.h"

namespace cr {

class GameObject;

// Where an object sits inside its parent's rectangle, in layout units (y up). Anchors are
// fractions of the parent's rectangle; the size delta is added to the anchored span; the
// anchored position is the pivot's offset from the anchors' reference point.
class RectTransform {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    float rotation = 0;  // degrees about the screen axis, counter-clockwise
    Vec2 scale{1, 1};

    explicit RectTransform(GameObject& owner) : owner_(owner) {}

    // Size of the rectangle, given its parent's.
    Vec2 Size() const;
    // The pivot's position relative to the parent's pivot (the engine's "local position").
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 position);
    // Maps this object's local space (origin at the pivot) to the canvas (the root's space).
    Affine LocalToParent() const;
    Affine LocalToCanvas() const;
    // The rectangle in local space: lower-left corner and size.
    Rect LocalRect() const;

    // The same given the parent's size and pivot, so a walk down the tree (drawing, hit tests)
    // need not walk back up for every object.
    Vec2 SizeWithin(Vec2 parentSize) const;
    Affine LocalToParentWithin(Vec2 parentSize, Vec2 parentPivot) const;

    // Layout conveniences.
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});

private:
    Vec2 ParentSize() const;
    Vec2 ParentPivot() const;
    Vec2 AnchorReference(Vec2 parentSize) const;
    GameObject& owner_;
};

}  // namespace cr
