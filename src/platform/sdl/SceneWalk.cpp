#include "platform/sdl/SceneWalk.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/widgets/ScrollRect.h"

namespace cr {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect BoundsOf(const Affine& m, const Rect& local) {
    const Vec2 corners[4] = {m.Apply({local.x, local.y}), m.Apply({local.x + local.w, local.y}),
                             m.Apply({local.x + local.w, local.y + local.h}),
                             m.Apply({local.x, local.y + local.h})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SceneWalk::Run(Scene& scene, SceneVisitor& visitor, Rect clip) {
    SceneWalk walk(visitor);
    GameObject& root = scene.root();
    if (!root.activeInHierarchy()) return;
    const RectTransform& r = root.rect();
    for (auto& child : root.children())
        walk.Visit(child, r.LocalToCanvas(), r.Size(), r.pivot, clip, false);
}

void SceneWalk::Visit(GameObject& object, const Affine& parentToCanvas, Vec2 parentSize,
                      Vec2 parentPivot, Rect clip, bool cull) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    const RectTransform& r = object.rect();
    const Vec2 size = r.SizeWithin(parentSize);
    const Affine m = parentToCanvas * r.LocalToParentWithin(parentSize, parentPivot);
    const Rect local{-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y};
    const WalkNode node{object, m, local, BoundsOf(m, local), clip};
    if (cull && !node.Visible()) return;
    if (!visitor_.Enter(node)) return;

    Rect childClip = clip;
    bool isContent = std::find(contents_.begin(), contents_.end(), &object) != contents_.end();
    bool pushed = false;
    if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->enabled()) {
        childClip = Intersect(clip, node.bounds);
        if (scroll->content) {
            contents_.push_back(scroll->content.get());
            pushed = true;
        }
    }
    for (auto& child : object.children()) Visit(child, m, size, r.pivot, childClip, isContent);
    if (pushed) contents_.pop_back();
    visitor_.Leave(node);
}

}  // namespace cr
