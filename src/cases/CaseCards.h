#pragma once

#include "platform/Math.h"
#include "platform/Template.h"

namespace cr {

// The strip's cells: 200 × 200 with a gap of 14, so the 70 of them span 14966 layout units.
inline constexpr Vec2 kStripCellSize{200, 200};
inline constexpr float kStripGap = 14;
// Layout units per world unit of the scene. With the strip's centre starting 7505.8 right of
// the arrow, its first cell starts just right of the arrow; the strip then travels 35 to 60.2
// world units (a little more in whole frames), 5600 to 9660 layout units, so the prize is one
// of the cells 26 to 45.
inline constexpr float kLayoutUnitsPerWorldUnit = 160;

// A skin card of the case panel's contents: rarity backdrop, picture, name.
Template CaseContentsCard(Vec2 size);
// One cell of the case strip: a skin card with a collision area for the prize ray. The area
// spans the gap to the next cell, so the strip always stops on the cell nearest the arrow.
Template StripCell();

}  // namespace cr
