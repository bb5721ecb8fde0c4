#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace cr {

// Colours the widget on its object with a linear two-colour gradient: each vertex colour is
// multiplied by the blend from m_color2 (t = 0) to m_color1 (t = 1) along the direction of
// m_angle; unless m_ignoreRatio, the direction is corrected for the rectangle's aspect ratio.
class UIGradient : public Component {
public:
    Color m_color1{1, 1, 1, 1};
    Color m_color2{1, 1, 1, 1};
    float m_angle = 0;
    bool m_ignoreRatio = true;

    // Takes the colours and angle of a preset, then hides and shows its object again so the
    // widget is drawn anew.
    void Fon(const UIGradient& preset);

    // The blend factor for a vertex at local position (x, y) of `rect` (lower-left corner and
    // size, in the same local space), clamped to 0..1.
    float BlendAt(const Rect& rect, Vec2 vertex) const;
    // The colour multiplier for that vertex.
    Color ColorAt(const Rect& rect, Vec2 vertex) const;
};

}  // namespace cr
