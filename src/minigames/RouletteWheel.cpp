#include "minigames/RouletteWheel.h"

#include <cmath>
#include <numbers>

#include "minigames/Arrow.h"
#include "minigames/MiniGamesContent.h"
#include "minigames/Twich.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/CachedLayer.h"
#include "platform/widgets/Image.h"
#include "ui/Ui.h"

namespace cr {
namespace {

constexpr float kRadian = std::numbers::pi_v<float> / 180.f;
constexpr float kHub = 0.4f;       // the plain middle of the disc, as a part of the radius
constexpr float kTrigger = 0.75f;  // where a sector's trigger area starts, as a part of the radius
constexpr int kRings = 12;         // bands a sector's picture is drawn in

Vec2 OnCircle(float degrees, float radius) {
    return {radius * std::cos(degrees * kRadian), radius * std::sin(degrees * kRadian)};
}

// The outer band of a sector, counter-clockwise from `from` over `degrees`: the only part the
// pointer reaches. It starts at the straight chord at `inner` so that it stays convex, and it
// touches only its two neighbours, which keeps the trigger checks few.
std::vector<Vec2> Wedge(float from, float degrees, float inner, float radius) {
    std::vector<Vec2> points{OnCircle(from + degrees, inner), OnCircle(from, inner)};
    const int steps = static_cast<int>(std::ceil(degrees / 5.f));
    for (int s = 0; s <= steps; ++s)
        points.push_back(
            OnCircle(from + degrees * static_cast<float>(s) / static_cast<float>(steps), radius));
    return points;
}

// The sector's picture: bands of rectangles, each as wide as the wedge at its outer edge.
void PaintSector(GameObject& sector, float middle, float degrees, float radius, Color tint) {
    const float band = radius * (1 - kHub) / kRings;
    for (int r = 0; r < kRings; ++r) {
        const float inner = radius * kHub + band * static_cast<float>(r);
        GameObject& piece = sector.AddChild("Band");
        const float width = 2 * (inner + band) * std::sin(degrees / 2 * kRadian) + 1;
        piece.rect().Place({0.5f, 0.5f}, OnCircle(middle, inner + band / 2), {width, band + 1});
        piece.rect().rotation = middle - 90;
        piece.AddComponent<Image>(tint);
    }
}

void Circle(GameObject& parent, const char* name, float radius, Color color,
            Color outline = {0, 0, 0, 0}) {
    GameObject& circle = parent.AddChild(name);
    circle.rect().Place({0.5f, 0.5f}, {0, 0}, {2 * radius, 2 * radius});
    auto& image = circle.AddComponent<Image>(color, radius);
    image.outlineColor = outline;
    image.outlineWidth = outline.a > 0 ? 6.f : 0.f;
}

}  // namespace

RouletteWheel BuildRouletteWheel(GameObject& parent, const WheelLayout& wheel, Vec2 centre,
                                 float radius) {
    RouletteWheel built;
    GameObject& frame = parent.AddChild("WheelFrame");
    frame.rect().Place({0.5f, 0.5f}, centre, {2 * radius, 2 * radius});
    Circle(frame, "Rim", radius + 14, ui::kRaised, ui::kOutline);

    GameObject& disc = frame.AddChild("Disc");
    disc.rect().Place({0.5f, 0.5f}, {0, 0}, {2 * radius, 2 * radius});
    built.disc = &disc;
    // Hundreds of turned bands: drawn once, and the picture turned.
    disc.AddComponent<CachedLayer>();
    float from = 90 - (wheel.sectors.empty() ? 0 : wheel.sectors[0].degrees / 2);
    for (auto& s : wheel.sectors) {
        const WheelColor* color = wheel.Find(s.color);
        GameObject& sector = disc.AddChild(s.color);
        sector.rect().Place({0.5f, 0.5f}, {0, 0}, {2 * radius, 2 * radius});
        auto& area = sector.AddComponent<Collider2D>();
        area.isTrigger = true;
        area.SetPolygon(Wedge(from, s.degrees, radius * kTrigger, radius));
        PaintSector(sector, from + s.degrees / 2, s.degrees, radius,
                    color ? color->tint : ui::kPanel);
        from += s.degrees;
    }
    Circle(disc, "Hub", radius * kHub, ui::kPanel, ui::kOutline);
    built.twich = &disc.AddComponent<Twich>();
    built.twich->sectors = wheel.sectors;

    // The pointer reaches a little into the rim, so it always overlaps exactly the sector under it.
    GameObject& pointer = frame.AddChild("Arrow");
    pointer.rect().Place({0.5f, 0.5f}, {0, radius - 20}, {8, 70});
    pointer.AddComponent<Image>(ui::kAccent);
    auto& area = pointer.AddComponent<Collider2D>();
    area.isTrigger = true;
    area.SetBox({6, 70});
    pointer.AddComponent<AudioSource>("sounds/wheel");
    GameObject& head = pointer.AddChild("Head");
    head.rect().Place({0.5f, 1}, {0, 0}, {40, 40});
    head.rect().rotation = 45;
    head.AddComponent<Image>(ui::kAccent, 6);
    built.arrow = &pointer.AddComponent<Arrow>();
    built.twich->arrow = *built.arrow;
    return built;
}

}  // namespace cr
