#pragma once

#include <vector>

#include "Canvas.h"
#include "Shape.h"

// Small pieces for the flat pictures (cases, badges, flags, sheets), drawn on a canvas whose
// design units are set by the caller.
namespace artgen::icon {

// Points along a circular arc, angles in radians (0 pointing right, growing clockwise on screen).
std::vector<Vec2> arc(Vec2 centre, float radius, float from, float to, int steps = 16);
// A star of the given number of points, the first pointing up.
std::vector<Vec2> star(Vec2 centre, float outer, float inner, int points = 5);
// A shield: flat top with rounded shoulders, coming to a point below.
std::vector<Vec2> shield(Vec2 centre, float halfWidth, float height);

// Paints the shape with a top-to-bottom gradient and a soft bevel: edges facing the light
// brighten, the others darken.
void paintRaised(Canvas& canvas, const Shape& shape, Color top, Color bottom, float bevel = 0.3f);
// A soft shadow under what is drawn so far, for pictures shown on the dark panels.
void shadowUnder(Canvas& canvas, const Shape& shape, float offsetPx, float blurPx, float alpha);

}  // namespace artgen::icon
