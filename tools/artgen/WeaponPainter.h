#pragma once

#include "Finish.h"
#include "Image.h"
#include "WeaponModel.h"

namespace artgen {

constexpr int kSkinWidth = 384;
constexpr int kSkinHeight = 256;

// Draws a weapon model wearing a finish: shaded parts, seams, a thin outline and a soft shadow.
Image paintWeapon(const WeaponModel& model, const Finish& finish, int width, int height);

}  // namespace artgen
