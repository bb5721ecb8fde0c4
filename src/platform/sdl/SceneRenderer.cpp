/*
 * Paints a scene by walking its tree twice for each Draw. The first walk numbers the visible
 * objects, remembers the last one that covers the canvas and lists pictures not loaded yet; the
 * second gives the same numbers again and paints from that object on. The two agree only while
 * Enter counts, and descends into cached layers, alike in both. Enter gathers an object's enabled
 * widgets and passes each to its own draw method, while a stack of tints carries a button's look
 * to an image elsewhere in the tree. The pass, the counters and the current painter are shared
 * with the layer code, which starts further walks inside Enter.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/model3d/MeshRenderer.h"
#include "platform/sdl/ControlShapes.h"
#include "platform/sdl/ModelView.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CachedLayer.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/UIGradient.h"

namespace cr {
namespace {

const Color kMissingFill = Color::Hex(0x2C3246);
const Color kMissingEdge = Color::Hex(0x3A4158);
// Margin left and right of a field's line, so a field 300 wide leaves 252 for its text.
constexpr float kFieldPadding = 24;
// Seconds the caret stays lit, followed by as many dark.
constexpr double kCaretBlink = 0.53;

// The largest box of the given width to height ratio that fits in r, centred: 200 by 100 with
// aspect 1 gives 100 by 100, moved 50 to the right. A box without height or an aspect of zero or
// less returns r as it is, which also keeps the divisions away from zero.
Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0 || r.h <= 0) return r;
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        return {r.x + (r.w - w) / 2, r.y, w, r.h};
    }
    float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

// A control that can't be used is drawn at half its alpha: 0.8 becomes 0.4.
Color Faded(Color c, bool interactable) {
    return interactable ? c : Color{c.r, c.g, c.b, c.a * 0.5f};
}

}  // namespace

void SceneRenderer::Draw(Scene& scene) {
    time_ = scene.services().time.time();
    const Rect canvas{0, 0, Scene::kCanvasSize.x, Scene::kCanvasSize.y};
    pass_ = Pass::Find;
    entered_ = 0;
    firstShown_ = 0;
    tints_.clear();
    // The covering object is settled only when this walk ends, since a later one replaces an
    // earlier one. That is why new pictures are collected with their order and filtered
    // afterwards: those beneath the cover need no decoding.
    SceneWalk::Run(scene, *this, canvas);
    pass_ = Pass::Draw;
    // Pictures shown for the first time are decoded side by side, not one after another as
    // they are drawn: a screen that opens on a grid of new pictures is ready sooner.
    for (auto& [order, sprite] : unseen_)
        if (order >= firstShown_) sprites_.DecodeSoon(sprite);
    unseen_.clear();
    aheadBusy_ = false;
    // Numbers start at 1, so a cover numbered 7 hides 6 objects; with no cover firstShown_ is 0
    // and the maximum keeps the result from being -1.
    hidden_ = std::max(0L, firstShown_ - 1);
    // Counting restarts so that each object meets firstShown_ with the number it had in the first
    // walk.
    entered_ = 0;
    drawn_ = 0;
    tints_.clear();
    placed_ = SceneWalk::Run(scene, *this, canvas);
}

SceneRenderer::Widgets SceneRenderer::WidgetsOf(const GameObject& object) {
    // If an object has two enabled components of one kind, the later one in its list is kept.
    Widgets w;
    for (auto& c : object.components()) {
        if (!c->enabled()) continue;
        Component* p = c.get();
        if (auto* x = dynamic_cast<Image*>(p))
            w.image = x;
        else if (auto* t = dynamic_cast<Text*>(p))
            w.text = t;
        else if (auto* b = dynamic_cast<Button*>(p))
            w.button = b;
        else if (auto* g = dynamic_cast<UIGradient*>(p))
            w.gradient = g;
        else if (auto* s = dynamic_cast<Slider*>(p))
            w.slider = s;
        else if (auto* o = dynamic_cast<Toggle*>(p))
            w.toggle = o;
        else if (auto* f = dynamic_cast<InputField*>(p))
            w.field = f;
        else if (auto* m = dynamic_cast<MeshRenderer*>(p))
            w.model = m;
        else if (auto* l = dynamic_cast<CachedLayer*>(p))
            w.layer = l;
    }
    return w;
}

// A plain, square, fully opaque fill on an upright object whose box and clip take in the
// whole canvas. Pictures are left out: their pixels are not known here.
bool SceneRenderer::CoversCanvas(const WalkNode& node, const Widgets& w) const {
    const Image* image = w.image;
    if (!image || !image->sprite.empty() || image->cornerRadius > 0 || image->fillAmount < 1)
        return false;
    // The tint counts as well: an opaque image shown through a half clear button tint lets what
    // lies beneath show.
    const Button* button = ButtonShownBy(*image, w.button);
    const Color tint = button ? button->CurrentTint() : Color{};
    auto opaque = [](Color c) { return c.a >= 1; };
    if (!opaque(image->color * tint)) return false;
    if (w.gradient && !(opaque(w.gradient->m_color1) && opaque(w.gradient->m_color2))) return false;
    // The bounds of a turned box are larger than the box itself, so they could contain the canvas
    // while its corners stay bare. Any turn is therefore refused, even a quarter turn that would
    // cover.
    const Affine& m = node.toCanvas;
    if (m.b != 0 || m.c != 0) return false;
    const Rect canvas{0, 0, Scene::kCanvasSize.x, Scene::kCanvasSize.y};
    auto contains = [](const Rect& outer, const Rect& inner) {
        return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
               outer.y + outer.h >= inner.y + inner.h;
    };
    // Both are needed: a box may be large enough while a scroll view's clip cuts its paint short.
    return contains(node.bounds, canvas) && contains(node.clip, canvas);
}

bool SceneRenderer::Enter(const WalkNode& node) {
    if (!node.Visible()) return true;  // its children may still show
    // Counted after the visibility test, so off-screen objects take no number in either walk.
    const long order = ++entered_;
    const Widgets w = WidgetsOf(node.object);
    // The target is another image, entered later in the walk, so the button is left on the stack
    // for ButtonShownBy to find. A button that targets its own image needs no entry.
    if (w.button && w.button->targetGraphic && w.button->targetGraphic.get() != w.image)
        tints_.push_back({&node.object, w.button->targetGraphic.get(), w.button});
    if (pass_ == Pass::Record) {
        Record(node, w);
        return true;
    }
    // While a layer's picture is painted, the layer's own object comes through here again;
    // treating it as plain then keeps DrawLayer from calling itself without end. Layers nested
    // inside are painted into the same picture.
    const bool layer = w.layer && layers_ && pass_ != Pass::DrawLayer;
    if (pass_ == Pass::Find) {
        // The last object to pass wins. A layer is not considered, and its subtree is not searched
        // for a cover.
        if (!layer && CoversCanvas(node, w)) firstShown_ = order;
        if (w.image && !w.image->sprite.empty() && !sprites_.Known(w.image->sprite))
            unseen_.emplace_back(order, w.image->sprite);
        // The subtree of a layer is skipped here as in the drawing walk, so the layer takes one
        // number in both.
        return !layer;
    }
    // Hidden objects are still descended into, because their children need numbers and the cover
    // itself may be one of them. Inside a layer the count goes on from the layer's own number, so
    // nothing there falls below firstShown_.
    if (order < firstShown_) return !layer;
    if (layer) {
        DrawLayer(node);
        return false;
    }
    // Drawn first, so the object's image and text come out on top of its model.
    if (w.model && models_) {
        painter_->SetClip(node.clip);
        models_->Draw(node, *w.model, *painter_);
    }
    // An object with nothing but a model has been painted by now but does not add to drawn_.
    if (!w.image && !w.text && !w.slider && !w.toggle && !w.field) return true;
    ++drawn_;
    painter_->SetClip(node.clip);
    if (w.image) DrawImage(node, *w.image, ButtonShownBy(*w.image, w.button), w.gradient);
    if (w.slider) DrawSlider(node, *w.slider);
    if (w.toggle) DrawToggle(node, *w.toggle);
    if (w.field) DrawInputField(node, *w.field);
    // An object has one gradient, and its image takes it first; the text gets it only where there
    // is no image.
    if (w.text) DrawText(node, *w.text, w.image ? nullptr : w.gradient);
    return true;
}

void SceneRenderer::Near(GameObject& item) {
    // Only the main drawing walk looks ahead; calls from the other passes end here. Once Prefetch
    // has refused a picture, aheadBusy_ ends the search for the rest of this Draw, and the next
    // Draw tries again.
    if (pass_ != Pass::Draw || aheadBusy_ || !item.activeInHierarchy() || item.destroyed()) return;
    if (auto* image = item.GetComponent<Image>();
        image && image->enabled() && !image->sprite.empty() && !sprites_.Prefetch(image->sprite)) {
        aheadBusy_ = true;
        return;
    }
    for (auto& child : item.children()) Near(child);
}

void SceneRenderer::Leave(const WalkNode& node) {
    // Enter pushes at most one entry for an object, so one pop is enough. The owner is compared
    // because an object that pushed nothing must not remove the entry of a button above it.
    if (!tints_.empty() && tints_.back().owner == &node.object) tints_.pop_back();
}

// Searches from the newest entry back, so the innermost button wins when two target the same
// image; the object's own button is asked last.
const Button* SceneRenderer::ButtonShownBy(const Image& image, const Button* own) const {
    for (auto it = tints_.rbegin(); it != tints_.rend(); ++it)
        if (it->image == &image) return it->button;
    return own && own->TargetImage() == &image ? own : nullptr;
}

void SceneRenderer::DrawImage(const WalkNode& node, const Image& image, const Button* button,
                              const UIGradient* gradient) {
    const Color tint = button ? button->CurrentTint() : Color{};
    const float fill = std::clamp(image.fillAmount, 0.f, 1.f);
    Painter::Fill paint{image.color * tint, gradient, node.local};
    Rect r = node.local;
    if (!image.sprite.empty()) {
        if (const auto* sprite = sprites_.Get(image.sprite)) {
            if (image.preserveAspect)
                r = FitAspect(
                    r, static_cast<float>(sprite->width) / static_cast<float>(sprite->height));
            // Box and texture are cut by the same share, so the picture is uncovered from the left
            // rather than squeezed: at 0.25 a box 400 wide draws 100 units with the first quarter
            // of the texture. The aspect is fitted before this, so the share is of the fitted
            // width.
            r.w *= fill;
            painter_->Texture(sprite->texture, node.toCanvas, r, {0, 0, fill, 1}, paint);
        } else {
            // A neutral stand-in keeps the screen usable when a picture is missing.
            float radius = std::min(16.f, std::min(r.w, r.h) / 4);
            painter_->FillRect(node.toCanvas, r, radius, {kMissingFill * paint.color});
            painter_->Outline(node.toCanvas, r, radius, 3, {kMissingEdge * paint.color});
        }
    } else if (paint.color.a > 0) {
        Rect shape = r;
        shape.w *= fill;
        painter_->FillRect(node.toCanvas, shape, image.cornerRadius, paint);
    }
    // The outline follows the whole box, not the filled share or the fitted picture.
    if (image.outlineWidth > 0 && image.outlineColor.a > 0)
        painter_->Outline(node.toCanvas, node.local, image.cornerRadius, image.outlineWidth,
                          {image.outlineColor * tint});
    if (button && button->focused) {
        // The keyboard's focus: a light ring just outside the control, clear on any fill.
        constexpr float kRing = 5;
        const Rect& own = node.local;
        // The ring's box reaches 10 units past the control on each side, and its radius grows by
        // the same 10 to stay parallel to the corners. The layer code leaves a margin of 12 around
        // recorded boxes for it, so a wider ring needs a wider margin there.
        const Rect ring{own.x - 2 * kRing, own.y - 2 * kRing, own.w + 4 * kRing, own.h + 4 * kRing};
        painter_->Outline(node.toCanvas, ring, image.cornerRadius + 2 * kRing, kRing,
                          {Color::Hex(0xF2F4F8)});
    }
}

// Text is set at the window's scale and drawn one pixel per texel when upright; a turned or
// scaled text reuses the same picture rather than setting it again every frame.
void SceneRenderer::DrawText(const WalkNode& node, const Text& text, const UIGradient* gradient) {
    Rect placed;
    const TextPicture* picture = PlaceText(node, text, gradient, placed);
    if (!picture) return;
    // A picture that carries its own colours is multiplied by white, or they would be tinted
    // twice; only the text's alpha still applies.
    Color color = picture->ownColors ? Color{1, 1, 1, text.color.a} : text.color;
    painter_->Texture(picture->texture, node.toCanvas, placed, {0, 0, 1, 1},
                      {color, gradient, node.local}, true);
}

// Shared by DrawText and the layer record, so the recorded bounds match where the text is painted.
const TextPicture* SceneRenderer::PlaceText(const WalkNode& node, const Text& text,
                                            const UIGradient* gradient, Rect& placed) {
    const float scale = painter_->view().scale;
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
    style.bold = text.bold;
    // A label with no width of its own (a point) does not wrap rather than break every letter.
    const int width = static_cast<int>(node.local.w * scale);
    style.wrapWidth = text.wrap && width > 0 ? width : 0;
    style.align = text.align;
    style.rich = text.richText;
    style.color = text.color;
    style.tintLater = gradient != nullptr;
    const TextPicture* picture = texts_.Get(text.text(), style);
    if (!picture) return nullptr;
    const Rect& r = node.local;
    // The picture is measured in pixels and the box in layout units: at scale 0.5 a picture 200
    // pixels wide covers 400 units.
    const float w = static_cast<float>(picture->width) / scale;
    const float h = static_cast<float>(picture->height) / scale;
    const int column = AlignColumn(text.align), row = AlignRow(text.align);
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
    // With y up, the top row starts one picture height below the box's upper edge.
    float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) / 2 : r.y;
    placed = {x, y, w, h};
    return picture;
}

void SceneRenderer::DrawSlider(const WalkNode& node, const Slider& slider) {
    const SliderShape shape = SliderShape::Of(node.local);
    const Rect& t = shape.track;
    const float radius = t.h / 2;
    const float x = shape.HandleX(slider.normalizedValue());
    painter_->FillRect(node.toCanvas, t, radius, {Faded(slider.trackColor, slider.interactable)});
    // The fill ends at the handle's centre, where the handle, drawn last, hides its round end.
    Rect filled{t.x, t.y, x - t.x, t.h};
    painter_->FillRect(node.toCanvas, filled, radius,
                       {Faded(slider.fillColor, slider.interactable)});
    if (!slider.showHandle) return;
    const float d = shape.handleDiameter;
    Rect handle{x - d / 2, t.y + t.h / 2 - d / 2, d, d};
    painter_->FillRect(node.toCanvas, handle, d / 2,
                       {Faded(slider.handleColor, slider.interactable)});
}

void SceneRenderer::DrawToggle(const WalkNode& node, const Toggle& toggle) {
    const ToggleShape shape = ToggleShape::Of(node.local);
    const Color track = toggle.isOn() ? toggle.onColor : toggle.offColor;
    painter_->FillRect(node.toCanvas, shape.pill, shape.pill.h / 2,
                       {Faded(track, toggle.interactable)});
    Rect knob = shape.Knob(toggle.isOn());
    painter_->FillRect(node.toCanvas, knob, knob.h / 2,
                       {Faded(Color::Hex(0xF2F4F8), toggle.interactable)});
}

// One line, left aligned; when the text outgrows the box its end stays in view, like typing
// into a narrow field.
void SceneRenderer::DrawInputField(const WalkNode& node, const InputField& field) {
    const float scale = painter_->view().scale;
    const Rect& r = node.local;
    const std::string shown = field.DisplayText();
    const bool empty = shown.empty();
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(field.fontSize * scale)));
    style.align = TextAlign::Left;
    style.rich = false;
    const Color color = Faded(empty ? field.placeholderColor : field.textColor, field.interactable);
    style.color = color;
    const Rect inner{r.x + kFieldPadding, r.y, std::max(0.f, r.w - 2 * kFieldPadding), r.h};
    float textEnd = inner.x;
    const TextPicture* picture = texts_.Get(empty ? field.placeholder : shown, style);
    if (picture) {
        const float w = static_cast<float>(picture->width) / scale;
        const float h = static_cast<float>(picture->height) / scale;
        // Text wider than the box is moved left until its end meets the right margin: 500 units in
        // a space of 300 start 200 before the margin. A placeholder is never moved, and textEnd
        // stays at the left margin for it, so the caret of an empty field stands at the start.
        const float x = (!empty && w > inner.w) ? inner.x + inner.w - w : inner.x;
        if (!empty) textEnd = x + w;
        // Text moved left would otherwise spill over the field's edge. The wider clip is put back
        // before the caret is drawn.
        painter_->SetClip(Intersect(node.clip, node.bounds));
        painter_->Texture(picture->texture, node.toCanvas, {x, r.y + (r.h - h) / 2, w, h},
                          {0, 0, 1, 1}, {Color{1, 1, 1, color.a}}, true);
        painter_->SetClip(node.clip);
    }
    // One cycle lasts 1.06 seconds with the first half lit: at 1.2 the remainder is 0.14, so the
    // caret shows.
    if (field.focused && std::fmod(time_, 2 * kCaretBlink) < kCaretBlink) {
        const float h = field.fontSize * 1.2f;
        painter_->FillRect(node.toCanvas,
                           {std::min(textEnd, inner.x + inner.w) + 2, r.y + (r.h - h) / 2, 3, h}, 0,
                           {field.textColor});
    }
}

}  // namespace cr
