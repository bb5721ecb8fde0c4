#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/Painter.h"
#include "platform/sdl/SceneWalk.h"

namespace cr {

class Button;
class CachedLayer;
class GameObject;
class Image;
class InputField;
class LayerPictures;
class MeshRenderer;
class ModelView;
class Scene;
class Slider;
class SpriteCache;
class Text;
class TextCache;
struct TextPicture;
class Toggle;
class UIGradient;

// Draws the widgets of every visible object in tree order: image, then the control's own parts
// (slider, toggle, input field), then text. Objects outside the visible part of their scroll
// view are neither drawn nor laid out, and nothing is drawn beneath the last opaque picture that
// covers the whole canvas (a full-screen view over the menus). A cached layer's subtree is drawn
// as its picture, drawn again only when what the subtree shows has changed.
class SceneRenderer final : public SceneVisitor {
public:
    SceneRenderer(Painter& painter, SpriteCache& sprites, TextCache& texts)
        : painter_(&painter), sprites_(sprites), texts_(texts) {}

    void Draw(Scene& scene);
    // Where 3D models are drawn; without one they are skipped.
    void SetModelView(ModelView* models) { models_ = models; }
    // Where cached layers keep their pictures; without it they are drawn as any subtree.
    void SetLayerPictures(LayerPictures* layers) { layers_ = layers; }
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
        const CachedLayer* layer = nullptr;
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
    // Where a text's picture lands in the object's local space; null when it has none.
    const TextPicture* PlaceText(const WalkNode& node, const Text& text, const UIGradient* gradient,
                                 Rect& placed);

    // A cached layer: its picture, drawn again first when the record of what it shows changed.
    void DrawLayer(const WalkNode& node);
    // Adds what the object's widgets would draw to the record of the layer being checked.
    void Record(const WalkNode& node, const Widgets& widgets);

    // The button whose look an image on a child object shows (its target graphic).
    struct TintSource {
        const GameObject* owner;
        const Image* image;
        const Button* button;
    };
    const Button* ButtonShownBy(const Image& image, const Button* own) const;

    Painter* painter_;  // the window's, or the one drawing a layer's picture
    SpriteCache& sprites_;
    ModelView* models_ = nullptr;
    LayerPictures* layers_ = nullptr;
    std::vector<TintSource> tints_;
    TextCache& texts_;
    double time_ = 0;
    long drawn_ = 0;
    long placed_ = 0;
    long hidden_ = 0;
    bool aheadBusy_ = false;  // as many pictures being decoded as there may be
    // What a walk does: find the first object to draw (the last that covers the canvas, found
    // by a first walk that draws nothing), draw, draw inside a layer, or record what a layer
    // shows. Cached layers count as one object for the first two, their subtrees walked apart.
    enum class Pass { Find, Draw, DrawLayer, Record };
    Pass pass_ = Pass::Draw;
    long entered_ = 0;
    long firstShown_ = 0;
    // Pictures the first walk met that are not loaded yet, with their place in drawing order.
    std::vector<std::pair<long, std::string>> unseen_;
    // The layer record being made: what is drawn, the box it covers, and whether a picture can
    // hold it (not when it has controls that change on their own, like a caret).
    std::string record_;
    Rect recordBounds_{};
    bool recordable_ = true;
};

}  // namespace cr
