#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/Painter.h"
#include "platform/sdl/SceneWalk.h"

namespace cr {

class Button;
class GameObject;
class Image;
class InputField;
class MeshRenderer;
class ModelView;
class Scene;
class Slider;
class SpriteCache;
class Text;
class TextCache;
class Toggle;
class UIGradient;

// Draws the widgets of every visible object in tree order: image, then the control's own parts
// (slider, toggle, input field), then text. Objects outside the visible part of their scroll
// view are neither drawn nor laid out, and nothing is drawn beneath the last opaque picture that
// covers the whole canvas (a full-screen view over the menus).
class SceneRenderer final : public SceneVisitor {
public:
    SceneRenderer(Painter& painter, SpriteCache& sprites, TextCache& texts)
        : painter_(painter), sprites_(sprites), texts_(texts) {}

    void Draw(Scene& scene);
    // Where 3D models are drawn; without one they are skipped.
    void SetModelView(ModelView* models) { models_ = models; }
    // Objects whose widgets were drawn in the last Draw.
    long drawnObjects() const { return drawn_; }
    // Objects the last Draw placed on the canvas, drawn or not.
    long placedObjects() const { return placed_; }
    // Objects the last Draw left undrawn beneath a picture covering the canvas.
    long hiddenObjects() const { return hidden_; }

    bool Enter(const WalkNode& node) override;
    void Leave(const WalkNode& node) override;
    // Starts decoding, on another thread, the pictures the item will show: a row of new
    // pictures that scrolls in is not decoded in the frame that shows it.
    void Near(GameObject& item) override;

private:
    // What an object shows, found among its enabled components.
    struct Widgets {
        const Image* image = nullptr;
        const Text* text = nullptr;
        const Button* button = nullptr;
        const UIGradient* gradient = nullptr;
        const Slider* slider = nullptr;
        const Toggle* toggle = nullptr;
        const InputField* field = nullptr;
        const MeshRenderer* model = nullptr;
    };
    static Widgets WidgetsOf(const GameObject& object);
    // Whether the object's image paints every pixel of the canvas opaquely.
    bool CoversCanvas(const WalkNode& node, const Widgets& widgets) const;
    void DrawImage(const WalkNode& node, const Image& image, const Button* button,
                   const UIGradient* gradient);
    void DrawText(const WalkNode& node, const Text& text, const UIGradient* gradient);
    void DrawSlider(const WalkNode& node, const Slider& slider);
    void DrawToggle(const WalkNode& node, const Toggle& toggle);
    void DrawInputField(const WalkNode& node, const InputField& field);

    // The button whose look an image on a child object shows (its target graphic).
    struct TintSource {
        const GameObject* owner;
        const Image* image;
        const Button* button;
    };
    const Button* ButtonShownBy(const Image& image, const Button* own) const;

    Painter& painter_;
    SpriteCache& sprites_;
    ModelView* models_ = nullptr;
    std::vector<TintSource> tints_;
    TextCache& texts_;
    double time_ = 0;
    long drawn_ = 0;
    long placed_ = 0;
    long hidden_ = 0;
    bool aheadBusy_ = false;  // as many pictures being decoded as there may be
    // The walk's count of objects entered, and the first to draw: the last that covers the
    // canvas, found by a first walk that draws nothing.
    bool finding_ = false;
    long entered_ = 0;
    long firstShown_ = 0;
    // Pictures the first walk met that are not loaded yet, with their place in drawing order.
    std::vector<std::pair<long, std::string>> unseen_;
};

}  // namespace cr
