/*
 * Works out an object's size and placement from its anchors, pivot and offsets. Sizes are not
 * cached: Size asks the parent for its own size, up to the root, which uses the canvas size. The
 * Within variants take the parent's values as arguments instead, and the plain methods are built
 * on them, so both give the same result.
 */
#include "platform/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace cr {
namespace {
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

Vec2 RectTransform::ParentSize() const {
    auto* parent = owner_.parent();
    return parent ? parent->rect().Size() : Scene::kCanvasSize;
}

Vec2 RectTransform::ParentPivot() const {
    auto* parent = owner_.parent();
    // Without a parent the origin is the canvas's lower-left corner.
    return parent ? parent->rect().pivot : Vec2{0, 0};
}

Vec2 RectTransform::SizeWithin(Vec2 p) const {
    // Anchors 0 to 1 in a parent 400 wide with a size delta of -20 give a width of 380; equal
    // anchors leave just the size delta.
    return {(anchorMax.x - anchorMin.x) * p.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * p.y + sizeDelta.y};
}

Vec2 RectTransform::Size() const {
    return SizeWithin(ParentSize());
}

Vec2 RectTransform::AnchorReference(Vec2 p) const {
    // The point inside the anchored span that lies at the pivot's fraction; with equal anchors it
    // is the anchor itself.
    return {Lerp(anchorMin.x, anchorMax.x, pivot.x) * p.x,
            Lerp(anchorMin.y, anchorMax.y, pivot.y) * p.y};
}

// The parent's local space has its origin at the parent's pivot.
Vec2 RectTransform::LocalPosition() const {
    return LocalToParentWithin(ParentSize(), ParentPivot()).Apply({0, 0});
}

void RectTransform::SetLocalPosition(Vec2 position) {
    // The local position moves one for one with anchoredPosition, so adding the difference reaches
    // the target without touching the anchors.
    anchoredPosition = anchoredPosition + (position - LocalPosition());
}

Affine RectTransform::LocalToParentWithin(Vec2 p, Vec2 parentPivot) const {
    Vec2 parentMin{-parentPivot.x * p.x, -parentPivot.y * p.y};
    Vec2 position = parentMin + AnchorReference(p) + anchoredPosition;
    // Rotation and scale act about the pivot, the local origin, before the move into the parent's
    // space.
    return Affine::Translate(position) * Affine::RotateScale(rotation, scale);
}

Affine RectTransform::LocalToParent() const {
    return LocalToParentWithin(ParentSize(), ParentPivot());
}

Affine RectTransform::LocalToCanvas() const {
    auto* parent = owner_.parent();
    return parent ? parent->rect().LocalToCanvas() * LocalToParent() : LocalToParent();
}

Rect RectTransform::LocalRect() const {
    Vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    // Unequal margins shift the centre: left 10 and right 30 in a parent 400 wide give width 360
    // and offset -10, so the rectangle spans 10 to 370.
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the actual
    // size.
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotAt;
}

}  // namespace cr
