/*
 * Walks a scene's objects depth first, parents before children, and tells a visitor where each one
 * lands on the canvas and what clips it. Each step passes a frame of matrix, size, pivot and clip
 * down to the children, and scroll views narrow that clip. Children of a scroll view's content are
 * culled when out of view; where a layout lists them from the top down, a binary search finds the
 * first one to visit and the walk stops after the last. Items just outside the view go to the
 * visitor's Near instead.
 */
#include "platform/sdl/SceneWalk.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/LayoutGroup.h"
#include "platform/Scene.h"
#include "platform/widgets/ScrollRect.h"

namespace cr {

// Boxes that don't meet give a width or height of 0, never a negative one: x ranges 0 to 10 and 20
// to 30 yield x 20, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

namespace {

// Whether a grid or column layout keeps the object's children in rows from the top down, on a
// content that is not turned or flipped, so their order on screen is their order in the list.
bool ListsTopDown(const GameObject& content, const Affine& toCanvas) {
    const bool upright = toCanvas.b == 0 && toCanvas.c == 0 && toCanvas.a > 0 && toCanvas.d > 0;
    if (!upright) return false;
    for (auto& c : content.components())
        if (c->enabled() && (dynamic_cast<const GridLayout*>(c.get()) ||
                             dynamic_cast<const ColumnLayout*>(c.get())))
            return true;
    return false;
}

}  // namespace

// All four corners are mapped, since a turn can make any of them the outermost: a 10 by 10 box
// turned by 45 degrees has bounds about 14.1 wide.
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

long SceneWalk::Run(Scene& scene, SceneVisitor& visitor, Rect clip) {
    SceneWalk walk(visitor);
    GameObject& root = scene.root();
    if (!root.activeInHierarchy()) return 0;
    const RectTransform& r = root.rect();
    const Affine toCanvas = r.LocalToCanvas();
    const Frame frame{toCanvas, r.Size(), r.pivot, clip};
    // The root only supplies the first frame; it is neither entered nor counted.
    for (auto& child : root.children()) walk.Visit(child, frame, false);
    return walk.placed_;
}

// Repeats the placement done by Visit and VisitAt without entering the child. The two must stay in
// step, or the search in VisitListed would pick other items than those that show.
Rect SceneWalk::BoundsIn(const GameObject& child, const Frame& parent) {
    ++placed_;
    const RectTransform& r = child.rect();
    const Vec2 size = r.SizeWithin(parent.size);
    const Affine m = parent.toCanvas * r.LocalToParentWithin(parent.size, parent.pivot);
    return BoundsOf(m, {-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y});
}

// Starts at the object itself with a matrix from the caller, so a subtree can be walked in a space
// other than the canvas, as the layer code does for its pictures.
long SceneWalk::RunFrom(GameObject& object, const Affine& toCanvas, Vec2 size, Rect clip,
                        SceneVisitor& visitor) {
    SceneWalk walk(visitor);
    if (!object.activeInHierarchy() || object.destroyed()) return 0;
    walk.VisitAt(object, toCanvas, size, clip, false);
    return walk.placed_;
}

void SceneWalk::Visit(GameObject& object, const Frame& parent, bool cull) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    const RectTransform& r = object.rect();
    VisitAt(object, parent.toCanvas * r.LocalToParentWithin(parent.size, parent.pivot),
            r.SizeWithin(parent.size), parent.clip, cull);
}

void SceneWalk::VisitAt(GameObject& object, const Affine& m, Vec2 size, Rect clip, bool cull) {
    ++placed_;
    const RectTransform& r = object.rect();
    // The local origin is the pivot: a 100 by 40 box with its pivot in the middle runs from -50,
    // -20 to 50, 20.
    const Rect local{-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y};
    const WalkNode node{object, m, local, BoundsOf(m, local), clip};
    // Culling drops the whole subtree, so it is asked for only on direct children of a scroll
    // view's content. Elsewhere children may reach outside their parent's box and are still
    // visited.
    if (cull && !node.Visible()) return;
    // A refusal skips the children and the matching Leave.
    if (!visitor_.Enter(node)) return;

    Frame frame{m, size, r.pivot, clip};
    // The content may sit several levels below its scroll view, so it is looked up among the
    // contents of the scroll views now being walked.
    const bool isContent =
        std::find(contents_.begin(), contents_.end(), &object) != contents_.end();
    bool pushed = false;
    if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->enabled()) {
        // Only the children get the narrower clip; the node already handed to the visitor keeps
        // the outer one.
        frame.clip = Intersect(clip, node.bounds);
        if (scroll->content) {
            contents_.push_back(scroll->content.get());
            pushed = true;
        }
    }
    if (isContent && ListsTopDown(object, m))
        VisitListed(object, frame);
    else
        for (auto& child : object.children()) Visit(child, frame, isContent);
    if (pushed) contents_.pop_back();
    visitor_.Leave(node);
}

// Items of an upright content arranged top to bottom: those wholly above the viewport form a
// prefix of the list, those wholly below a suffix.
void SceneWalk::VisitListed(GameObject& content, const Frame& frame) {
    std::vector<GameObject*> items;
    for (auto& child : content.children()) items.push_back(&child);
    const float top = frame.clip.y + frame.clip.h;
    // Tests whether an item's lower edge is above the view. The halving search relies on such
    // items coming first in the list, and places about 10 boxes for 1000 items instead of all of
    // them.
    auto first = std::partition_point(items.begin(), items.end(), [&](GameObject* item) {
        return BoundsIn(*item, frame).y > top;
    });
    auto end = first;
    for (; end != items.end(); ++end) {
        const Rect b = BoundsIn(**end, frame);
        // The first item wholly below ends the loop, as those after it lie no higher.
        if (b.y + b.h < frame.clip.y) break;
        Visit(**end, frame, true);
    }
    // About two rows of a grid either way.
    constexpr long kNear = 8;
    // Up to 8 items before the first visited one, fewer near the start of the list.
    for (auto it = first - std::min(kNear, first - items.begin()); it != first; ++it)
        visitor_.Near(**it);
    for (auto it = end; it != items.end() && it - end < kNear; ++it) visitor_.Near(**it);
}

}  // namespace cr
