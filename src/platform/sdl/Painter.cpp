/*
 * Turns shapes and textures given in local space into SDL draw calls, taking the cheapest road
 * that gives the right picture. Each call goes from local space to the canvas and on to pixels;
 * upright cases become plain fills or copies, shapes may come from the shape cache, and what
 * remains is built as triangles in shared buffers and sent by Flush. Begin must come first, since
 * the view and the blend mode it sets are used by the calls that follow. The buffers are empty
 * between shapes, which lets each shape number its vertices from 0.
 */
#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl/ShapeCache.h"
#include "platform/widgets/UIGradient.h"

namespace cr {
namespace {

// Rounds to the nearest step after clamping: 0.5 gives 127.5 + 0.5 = 128, and a value above 1
// gives 255 instead of wrapping round.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Keeps the colour and drops only the alpha, so a soft edge fades out without darkening, as it
// would on the way to transparent black.
Color Transparent(Color c) {
    return {c.r, c.g, c.b, 0};
}

}  // namespace

Color Painter::Fill::At(Vec2 local) const {
    return gradient ? color * gradient->ColorAt(gradientRect, local) : color;
}

// Forgetting the clip makes the next SetClip reach SDL even if its rectangle equals the last one.
// The blend mode is kept because FillRect switches it off for opaque fills and has to put it back.
void Painter::Begin(const CanvasView& view, SDL_BlendMode blend) {
    view_ = view;
    clipSet_ = false;
    blend_ = blend;
    SDL_SetRenderDrawBlendMode(renderer_, blend_);
}

bool Painter::FromCache(const Affine& m, Rect r, float radius, float outlineWidth,
                        const Fill& fill) {
    // False sends FillRect and Outline on to build the shape from triangles.
    if (!shapes_) return false;
    ShapeCache::Shape shape{
        r, radius, outlineWidth, PixelScale(m), fill.gradient, fill.gradientRect, fill.color};
    ShapeCache::Placed placed = shapes_->Get(shape);
    if (!placed.texture) return false;
    // The colour and gradient went into the cached shape, so the picture is shown with a plain
    // white fill; tinting it again would apply the colour twice.
    if (!CopyShape(placed, m)) Texture(placed.texture, m, placed.local, {0, 0, 1, 1}, {});
    return true;
}

// Pixel for pixel, where the whole picture would land: the bands blended, the inside copied
// without blending when it is solid and skipped when it is empty, which is most of the
// software renderer's work saved.
bool Painter::CopyShape(const ShapeCache::Placed& p, const Affine& m) {
    if (!Upright(m)) return false;
    const Affine px = ToPixels(m);
    // Local y runs up and pixel y down, so the top left pixel corner comes from the rectangle's
    // upper edge and the bottom right one from its lower edge.
    const Vec2 a = px.Apply({p.local.x, p.local.y + p.local.h});
    const Vec2 b = px.Apply({p.local.x + p.local.w, p.local.y});
    // Stretched one way more than the other (a squeezed button): the picture must be scaled.
    if (std::abs(b.x - a.x - static_cast<float>(p.width)) > 0.5f ||
        std::abs(b.y - a.y - static_cast<float>(p.height)) > 0.5f)
        return false;
    // Whole pixels as the renderer takes them from a float rectangle.
    const int x = static_cast<int>(a.x), y = static_cast<int>(a.y);
    // Source and target are shifted by the same amount, so the pieces join without gaps, and empty
    // pieces are skipped.
    auto copy = [&](int sx, int sy, int w, int h) {
        if (w <= 0 || h <= 0) return;
        const SDL_Rect src{sx, sy, w, h};
        const SDL_FRect dst{static_cast<float>(x + sx), static_cast<float>(y + sy),
                            static_cast<float>(w), static_cast<float>(h)};
        SDL_RenderCopyF(renderer_, p.texture, &src, &dst);
    };
    // A texture keeps its modulation from one draw to the next, so an earlier tint has to be
    // undone.
    SDL_SetTextureColorMod(p.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(p.texture, 255);
    const int w = p.width, h = p.height, rows = p.bandRows, columns = p.bandColumns;
    // With no inside left between the bands, they would meet or overlap, and overlapping pixels
    // would be blended twice; one copy of the whole avoids that.
    if (w <= 2 * columns || h <= 2 * rows) {
        copy(0, 0, w, h);
        return true;
    }
    // The top and bottom bands take the full width and the side bands only the rows between, so no
    // pixel is copied twice. For 100 by 60 with 8 rows and 10 columns, the sides are 10 by 44 and
    // the inside 80 by 44.
    copy(0, 0, w, rows);
    copy(0, h - rows, w, rows);
    copy(0, rows, columns, h - 2 * rows);
    copy(w - columns, rows, columns, h - 2 * rows);
    switch (p.interior) {
        case ShapeCache::Interior::Empty:
            break;
        case ShapeCache::Interior::Blended:
            copy(columns, rows, w - 2 * columns, h - 2 * rows);
            break;
        case ShapeCache::Interior::Opaque:
            // The blend mode belongs to the texture, so it is put back for the bands of the next
            // copy, which need blending.
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
            copy(columns, rows, w - 2 * columns, h - 2 * rows);
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            break;
    }
    return true;
}

// Rounds outward, so a pixel partly inside the clip is kept: at scale 1.5 with no offset, x from
// 11 to 31 is 16.5 to 46.5 in pixels, giving x 16 and width 31.
void Painter::SetClip(const Rect& c) {
    const float s = view_.scale;
    const float top = Scene::kCanvasSize.y - (c.y + c.h);
    SDL_Rect px;
    px.x = static_cast<int>(std::floor(view_.offsetX + c.x * s));
    px.y = static_cast<int>(std::floor(view_.offsetY + top * s));
    px.w = static_cast<int>(std::ceil(view_.offsetX + (c.x + c.w) * s)) - px.x;
    px.h = static_cast<int>(std::ceil(view_.offsetY + (top + c.h) * s)) - px.y;
    // Setting the same clip again costs no call to SDL.
    if (clipSet_ && px.x == clip_.x && px.y == clip_.y && px.w == clip_.w && px.h == clip_.h)
        return;
    clip_ = px;
    clipSet_ = true;
    SDL_RenderSetClipRect(renderer_, &clip_);
}

// Applies m first, then the view. The negative scale flips y, so the canvas's top edge lands on
// offsetY, and an object that is not mirrored gets a negative determinant.
Affine Painter::ToPixels(const Affine& m) const {
    const float s = view_.scale;
    const Affine canvasToPixels{
        s, 0, 0, -s, view_.offsetX, view_.offsetY + Scene::kCanvasSize.y * s};
    return canvasToPixels * m;
}

// Expects the matrix to the canvas, not the one from ToPixels, whose flipped y would fail the test
// on d. Mirrored objects fail too, as a plain copy cannot show them.
bool Painter::Upright(const Affine& m) {
    return std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f && m.a > 0 && m.d > 0;
}

// The root of the determinant is the geometric mean of the two scales: stretched by 2 across and
// 0.5 down, an object counts as 1. The absolute value keeps mirrored objects positive.
float Painter::PixelScale(const Affine& m) const {
    return view_.scale * std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

// About one segment for every 3 pixels of radius: 10 pixels give 4 and 60 are held to 12. Even
// radius 0 gets 2, which the turning normals of a sharp corner need.
int Painter::CornerSegments(float radiusPixels) const {
    return std::clamp(static_cast<int>(std::ceil(radiusPixels / 3)), 2, 12);
}

// Points round the rectangle, counter-clockwise from the bottom of its right side, with the
// outward direction of each in normals_. A corner of radius 0 repeats its point with turning
// normals, so its soft edge is rounded too.
void Painter::Perimeter(Rect r, float radius, int segments, std::vector<Vec2>& points) {
    points.clear();
    // normals_ is shared and holds only the latest call's directions, so two outlines can be used
    // together only if they have equal segment counts.
    normals_.clear();
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    // Each corner covers a quarter turn with both ends included, the first from -90 to 0 degrees,
    // so the list has 4 * (segments + 1) points. The straight sides are the gaps between one
    // corner's last point and the next one's first.
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= segments; ++i) {
            float angle = (static_cast<float>(corner) - 1 +
                           static_cast<float>(i) / static_cast<float>(segments)) *
                          1.5707964f;
            Vec2 n{std::cos(angle), std::sin(angle)};
            normals_.push_back(n);
            points.push_back(centres[corner] + n * radius);
        }
    }
}

void Painter::AddVertex(const Affine& toPixels, Vec2 local, Color color, SDL_FPoint uv) {
    Vec2 p = toPixels.Apply(local);
    vertices_.push_back({{p.x, p.y}, ToSdl(color), uv});
}

// Without a texture, the geometry is mixed by the renderer's draw blend mode. Both buffers are
// emptied even when nothing was drawn.
void Painter::Flush(SDL_Texture* texture) {
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void Painter::FillRect(const Affine& m, Rect r, float radius, const Fill& fill) {
    if (r.w <= 0 || r.h <= 0) return;
    // A radius above half the shorter side would make the corners overlap.
    radius = std::clamp(radius, 0.f, std::min(r.w, r.h) / 2);
    const Affine px = ToPixels(m);
    if (radius == 0 && !fill.gradient && Upright(m)) {
        Vec2 a = px.Apply({r.x, r.y + r.h}), b = px.Apply({r.x + r.w, r.y});
        SDL_Color c = ToSdl(fill.color);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_FRect rect{a.x, a.y, b.x - a.x, b.y - a.y};
        // An opaque fill needs no blending, which the software renderer does slowly.
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &rect);
        // Untextured geometry sent later by Flush relies on this mode.
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, blend_);
        return;
    }
    if (FromCache(m, r, radius, 0, fill)) return;
    const float pixelScale = PixelScale(m);
    // One pixel in local units: 0.5 at 2 pixels a unit. The lower bound avoids dividing by zero
    // for an object scaled to nothing.
    const float feather = 1 / std::max(pixelScale, 1e-3f);
    Perimeter(r, radius, CornerSegments(radius * pixelScale), outer_);
    const int n = static_cast<int>(outer_.size());
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    // Vertex 0 is the centre; point i then has its edge vertex at 1 + 2i and its faded one at 2 +
    // 2i.
    AddVertex(px, centre, fill.At(centre));
    for (int i = 0; i < n; ++i) {
        Color c = fill.At(outer_[i]);
        AddVertex(px, outer_[i], c);
        AddVertex(px, outer_[i] + normals_[i] * feather, Transparent(c));
    }
    for (int i = 0; i < n; ++i) {
        // The last point joins back to the first. Each step adds one triangle of the fan and two
        // of the soft rim, so 12 points give 25 vertices and 36 triangles.
        int j = (i + 1) % n;
        int p = 1 + 2 * i, q = p + 1, pn = 1 + 2 * j, qn = pn + 1;
        indices_.insert(indices_.end(), {0, p, pn, p, q, qn, p, qn, pn});
    }
    Flush();
}

void Painter::Outline(const Affine& m, Rect r, float radius, float width, const Fill& fill) {
    if (r.w <= 0 || r.h <= 0 || width <= 0) return;
    radius = std::clamp(radius, 0.f, std::min(r.w, r.h) / 2);
    // The line is drawn inward from the rectangle's edge, so when two widths fill the shorter side
    // no hole is left and a filled shape does the job.
    if (width * 2 >= std::min(r.w, r.h)) return FillRect(m, r, radius, fill);
    if (FromCache(m, r, radius, width, fill)) return;
    const Affine px = ToPixels(m);
    const float pixelScale = PixelScale(m);
    const float feather = 1 / std::max(pixelScale, 1e-3f);
    const int segments = CornerSegments(radius * pixelScale);
    Rect in{r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width};
    // Both outlines use the same segment count, so points with the same index face each other and
    // share a normal. Radius 6 with width 2 gives an inner radius of 4 about the same centres; a
    // line wider than the radius gives sharp inner corners.
    Perimeter(in, std::max(0.f, radius - width), segments, inner_);
    Perimeter(r, radius, segments, outer_);
    const int n = static_cast<int>(outer_.size());
    // Four vertices a point: outer feather, outer edge, inner edge, inner feather.
    for (int i = 0; i < n; ++i) {
        Color co = fill.At(outer_[i]), ci = fill.At(inner_[i]);
        AddVertex(px, outer_[i] + normals_[i] * feather, Transparent(co));
        AddVertex(px, outer_[i], co);
        AddVertex(px, inner_[i], ci);
        AddVertex(px, inner_[i] - normals_[i] * feather, Transparent(ci));
    }
    // Three strips join the four rings, two triangles to a strip at each step; 12 points make 48
    // vertices and 72 triangles.
    for (int i = 0; i < n; ++i) {
        int a = 4 * i, b = 4 * ((i + 1) % n);
        for (int k = 0; k < 3; ++k)
            indices_.insert(indices_.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
    }
    Flush();
}

void Painter::Texture(SDL_Texture* texture, const Affine& m, Rect r, SDL_FRect uv, const Fill& fill,
                      bool snap) {
    if (!texture || r.w <= 0 || r.h <= 0) return;
    const Affine px = ToPixels(m);
    // A gradient needs a colour at each corner, which a plain copy with a single tint cannot give.
    if (!fill.gradient && Upright(m)) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // The added half rounds to the nearest source pixel, so a share such as 30 / 200 returns
        // to 30 despite float error.
        SDL_Rect src{static_cast<int>(uv.x * static_cast<float>(tw) + 0.5f),
                     static_cast<int>(uv.y * static_cast<float>(th) + 0.5f),
                     static_cast<int>(uv.w * static_cast<float>(tw) + 0.5f),
                     static_cast<int>(uv.h * static_cast<float>(th) + 0.5f)};
        Vec2 a = px.Apply({r.x, r.y + r.h}), b = px.Apply({r.x + r.w, r.y});
        SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
        // Only the position is rounded; the size stays as computed. The quad path below does not
        // snap.
        if (snap) dst.x = std::round(dst.x), dst.y = std::round(dst.y);
        SDL_Color c = ToSdl(fill.color);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    // Here the tint travels in the vertices, so the texture's own is set to neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    // v runs down while local y runs up, so the lower corners take uv.y + uv.h.
    const SDL_FPoint uvs[4] = {
        {uv.x, uv.y + uv.h}, {uv.x + uv.w, uv.y + uv.h}, {uv.x + uv.w, uv.y}, {uv.x, uv.y}};
    for (int i = 0; i < 4; ++i) AddVertex(px, corners[i], fill.At(corners[i]), uvs[i]);
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    Flush(texture);
}

void Painter::Picture(SDL_Texture* texture, const Affine& m, Rect r) {
    if (!texture || r.w <= 0 || r.h <= 0) return;
    const Affine px = ToPixels(m);
    // Lengths of the object's two axes in pixels; turnedOnly wants them equal, at right angles and
    // not mirrored, each within a small tolerance.
    const float across = std::hypot(px.a, px.b), down = std::hypot(px.c, px.d);
    // Pixels run down while the canvas runs up: an object that is not mirrored has a negative
    // determinant here.
    const bool turnedOnly = std::abs(across - down) < 1e-3f * across &&
                            std::abs(px.a * px.c + px.b * px.d) < 1e-3f * across * down &&
                            px.a * px.d - px.b * px.c < 0;
    if (!turnedOnly || Upright(m)) return Texture(texture, m, r, {0, 0, 1, 1}, {});
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // SDL turns the copy about the middle of dst, so the rectangle is laid out unturned round the
    // place where the centre lands.
    const Vec2 centre = px.Apply({r.x + r.w / 2, r.y + r.h / 2});
    const float w = r.w * across, h = r.h * across;
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    // Counter-clockwise on the canvas is clockwise for SDL's angle, in pixels' y-down space.
    const double degrees = -static_cast<double>(std::atan2(-px.b, px.a)) * 180 / std::numbers::pi;
    // An object turned 30 degrees counter-clockwise on the canvas has a negative px.b, so atan2
    // gives 30 and the angle passed is -30; SDL's positive angles run clockwise.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
}

}  // namespace cr
