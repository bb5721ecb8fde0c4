/*
 * Works out a widget's gradient colour at a point: BlendAt projects the point on the gradient's
 * direction, and ColorAt mixes the two colours by the result.
 */
#include "platform/widgets/UIGradient.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace cr {

void UIGradient::Fon(const UIGradient& preset) {
    m_color1 = preset.m_color1;
    m_color2 = preset.m_color2;
    m_angle = preset.m_angle;
    m_ignoreRatio = preset.m_ignoreRatio;
    gameObject().SetActive(false);
    gameObject().SetActive(true);
}

float UIGradient::BlendAt(const Rect& rect, Vec2 vertex) const {
    float a = m_angle * 0.017453292f;
    Vec2 d{std::cos(a), std::sin(a)};
    float w = rect.w, h = rect.h;
    if (w == 0 || h == 0) return 0;
    if (!m_ignoreRatio) {
        Vec2 v{d.x * h / w, d.y};
        float len = v.Length();
        d = len > 0 ? v * (1 / len) : v;
    }
    float cx = rect.x / w + 0.5f;
    float cy = rect.y / h + 0.5f;
    // At angle 0 d is (1, 0), so on a 100 by 100 rectangle with its corner at (0, 0) t is y / 100:
    // m_color2 at the bottom, m_color1 at the top.
    float t = (d.y / w) * vertex.x + (d.x / h) * vertex.y - (cy * d.x + cx * d.y - 0.5f);
    return std::clamp(t, 0.f, 1.f);
}

Color UIGradient::ColorAt(const Rect& rect, Vec2 vertex) const {
    return Color::Lerp(m_color2, m_color1, BlendAt(rect, vertex));
}

}  // namespace cr
