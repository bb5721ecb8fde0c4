#include "platform/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace cr {
namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}

Vec2 RectTransform::ParentSize() const {
    auto* parent = owner_.parent();
    return parent ? parent->rect().Size() : Scene::kCanvasSize;
}

Vec2 RectTransform::Size() const {
    Vec2 p = ParentSize();
    return {(anchorMax.x - anchorMin.x) * p.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * p.y + sizeDelta.y};
}

Vec2 RectTransform::AnchorReference(Vec2 p) const {
    return {Lerp(anchorMin.x, anchorMax.x, pivot.x) * p.x, Lerp(anchorMin.y, anchorMax.y, pivot.y) * p.y};
}

// The parent's local space has its origin at the parent's pivot.
Vec2 RectTransform::LocalPosition() const {
    Vec2 p = ParentSize();
    auto* parent = owner_.parent();
    Vec2 parentPivot = parent ? parent->rect().pivot : Vec2{0, 0};
    Vec2 parentMin{-parentPivot.x * p.x, -parentPivot.y * p.y};
    return parentMin + AnchorReference(p) + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vec2 position) {
    anchoredPosition = anchoredPosition + (position - LocalPosition());
}

Affine RectTransform::LocalToParent() const {
    return Affine::Translate(LocalPosition()) * Affine::RotateScale(rotation, scale);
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
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotAt;
}

}  // namespace cr
