#pragma once

#include <cstddef>
#include <vector>

#include "Shape.h"

namespace artgen {

// What a part is made of: the finish covers the body, the rest stays bare.
enum class Material { Finish, Accent, Dark, Metal, Grip };

struct WeaponPart {
    Shape shape;
    Material material;
};

// A side view of one weapon, muzzle to the right, bore along y = 0, parts back to front.
class WeaponModel {
public:
    Shape& part(Material material) {
        parts_.push_back({Shape{}, material});
        return parts_.back().shape;
    }
    const std::vector<WeaponPart>& parts() const { return parts_; }
    size_t partCount() const { return parts_.size(); }
    // Moves the parts from first on: p -> p * scale + offset.
    void transformParts(size_t first, Vec2 offset, float scale);
    Box bounds() const;

private:
    std::vector<WeaponPart> parts_;
};

// The model of an ObjectGun value (1..34); anything else gets a plain rifle.
WeaponModel weaponModel(int objectGun);
constexpr int kWeaponModelCount = 34;

// One builder per class of weapon, in its own file.
WeaponModel pistolModel(int objectGun);
WeaponModel rifleModel(int objectGun);
WeaponModel sniperModel(int objectGun);
WeaponModel smgModel(int objectGun);
WeaponModel heavyModel(int objectGun);

}  // namespace artgen
