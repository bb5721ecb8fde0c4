#pragma once

#include "Finish.h"
#include "Image.h"

namespace artgen {

// The picture a 3D model wears: the finish over a square that spans the weapon's length, so the
// model's side shows about as much pattern as its flat picture.
constexpr int kSkinTextureSize = 512;
Image paintSkinTexture(const Finish& finish, int size = kSkinTextureSize);

}  // namespace artgen
