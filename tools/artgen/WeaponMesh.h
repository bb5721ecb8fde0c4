#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WeaponModel.h"

namespace artgen {

struct MeshVertex {
    float x = 0, y = 0, z = 0;     // model space: muzzle to +x, up +y, width 2
    float nx = 0, ny = 0, nz = 1;  // unit normal
    float u = 0, v = 0;            // the skin picture; the same on both sides
};

// One part of the weapon as a closed solid: front and back faces and the wall between.
struct MeshPart {
    Material material;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// The side view pushed out into a solid: each part is its outline extruded to its own
// thickness, its faces rounded toward the edge like a bevel.
std::vector<MeshPart> extrudeWeapon(const WeaponModel& model);

// Wavefront OBJ, one object per part named after its material.
std::string meshObjText(const std::vector<MeshPart>& parts);
const char* materialName(Material material);

}  // namespace artgen
