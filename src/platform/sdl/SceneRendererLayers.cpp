// The cached layers of SceneRenderer: the record of what a layer shows, and its picture.
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/sdl/CacheTools.h"
#include "platform/sdl/LayerPictures.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UIGradient.h"

namespace cr {
namespace {

void AppendColor(std::string& record, Color c) {
    for (float v : {c.r, c.g, c.b, c.a}) AppendBytes(record, v);
}

void AppendText(std::string& record, const std::string& text) {
    AppendBytes(record, text.size());
    record += text;
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.w <= 0 && a.h <= 0) return b;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// How far drawing may reach past an object's box: a soft edge, the keyboard's focus ring.
constexpr float kBeyondBox = 12;
// No clip inside a layer's picture: far larger than any layer, small enough for whole pixels.
constexpr Rect kNoClip{-1e6f, -1e6f, 2e6f, 2e6f};

}  // namespace

// The layer is recorded in its own upright space (its object's turn and place taken out, its
// scale kept), so turning or moving it as a whole changes nothing in the record.
void SceneRenderer::DrawLayer(const WalkNode& node) {
    const Affine& m = node.toCanvas;
    // Rounded, as a turned object's scale wavers in the last bits from one angle to the next.
    const float scale = std::round(std::sqrt(std::abs(m.a * m.d - m.b * m.c)) * 4096) / 4096;
    const Affine upright{scale, 0, 0, scale, 0, 0};
    const Vec2 size{node.local.w, node.local.h};
    const Pass pass = pass_;
    const long entered = entered_;
    const float pixelScale = painter_->view().scale;
    record_.clear();
    AppendBytes(record_, pixelScale);
    recordBounds_ = {};
    recordable_ = true;
    pass_ = Pass::Record;
    SceneWalk::RunFrom(node.object, upright, size, kNoClip, *this);
    pass_ = Pass::DrawLayer;
    LayerPictures::Picture& picture = layers_->Of(node.object);
    if (recordable_ && (!picture.texture || picture.drawn != record_)) {
        Painter* screen = painter_;
        Painter offscreen(painter_->renderer());
        offscreen.SetShapeCache(screen->shapes());
        Affine place;
        if (layers_->Begin(picture, recordBounds_, pixelScale, offscreen, place)) {
            painter_ = &offscreen;
            SceneWalk::RunFrom(node.object, place * upright, size, kNoClip, *this);
            painter_ = screen;
            layers_->Finish(picture);
            picture.drawn = std::move(record_);
        } else {
            recordable_ = false;
        }
    }
    if (recordable_ && picture.texture) {
        painter_->SetClip(node.clip);
        painter_->Picture(picture.texture, m * upright.Inverse(), picture.local);
    } else {
        SceneWalk::RunFrom(node.object, m, size, node.clip, *this);  // drawn as it is
    }
    pass_ = pass;
    entered_ = entered;
}

void SceneRenderer::Record(const WalkNode& node, const Widgets& w) {
    if (w.slider || w.toggle || w.field || w.model) recordable_ = false;
    if (!w.image && !w.text) return;
    std::string& r = record_;
    AppendBytes(r, &node.object);
    const Affine& m = node.toCanvas;
    for (float v :
         {m.a, m.b, m.c, m.d, m.tx, m.ty, node.local.x, node.local.y, node.local.w, node.local.h})
        AppendBytes(r, v);
    Rect bounds = node.bounds;
    if (const Image* image = w.image) {
        AppendText(r, image->sprite);
        if (!image->sprite.empty()) AppendBytes(r, sprites_.Get(image->sprite));
        AppendColor(r, image->color);
        AppendColor(r, image->outlineColor);
        for (float v : {image->cornerRadius, image->outlineWidth, image->fillAmount})
            AppendBytes(r, v);
        AppendBytes(r, image->preserveAspect);
        if (const Button* button = ButtonShownBy(*image, w.button)) {
            AppendColor(r, button->CurrentTint());
            AppendBytes(r, button->focused);
        }
    }
    if (const UIGradient* g = w.gradient) {
        AppendColor(r, g->m_color1);
        AppendColor(r, g->m_color2);
        AppendBytes(r, g->m_angle);
        AppendBytes(r, g->m_ignoreRatio);
    }
    if (const Text* text = w.text) {
        AppendText(r, text->text());
        AppendColor(r, text->color);
        AppendBytes(r, text->fontSize);
        AppendBytes(r, text->align);
        for (bool v : {text->bold, text->wrap, text->richText}) AppendBytes(r, v);
        Rect placed;
        if (PlaceText(node, *text, w.image ? nullptr : w.gradient, placed))
            bounds = Union(bounds, BoundsOf(m, placed));
    }
    bounds = {bounds.x - kBeyondBox, bounds.y - kBeyondBox, bounds.w + 2 * kBeyondBox,
              bounds.h + 2 * kBeyondBox};
    recordBounds_ = Union(recordBounds_, bounds);
}

}  // namespace cr
