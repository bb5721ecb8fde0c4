#pragma once

#include <cstddef>

#include "online/ProfilUI.h"
#include "platform/Math.h"
#include "platform/Template.h"

namespace cr {

class GameObject;

// The pieces the profile screens are made of: the own profile and another player's profile
// share the header and the statistics rows; the badge grids use the cell templates.
namespace profile_ui {

// Pin and stripe on either side of the nickname, the level, the experience bar and its numbers;
// about 330 high from `top`.
void Header(GameObject& parent, ProfilUI& ui, float top);
// Six rows of a statistic's name and its value, 108 apart from `top`.
void StatisticRows(GameObject& parent, ProfilUI& ui, float top);
// A bar of the experience within the level, `top` below the parent's top edge, `x` off the centre.
Ref<Slider> ExperienceBar(GameObject& parent, float top, Vec2 size, float x = 0);
// A badge picture of `size`, centred `top` below the parent's top edge, `x` off the centre.
Ref<Image> BadgePicture(GameObject& parent, std::string name, float top, float size, float x = 0);
// A grid container for `cells` badge cells, `top` below the parent's top edge; rows of five.
// Its height is that of its rows, each with the gap below it.
GameObject& BadgeGrid(GameObject& parent, std::string name, float top, std::size_t cells);
// The cells of the two grids: the badge's picture under a padlock while it is locked.
Template PinCell();
Template StripeCell();

}  // namespace profile_ui
}  // namespace cr
