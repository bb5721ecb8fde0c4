/*
 * Computes a model's extent, moves its later parts and picks the builder for a weapon number.
 */
#include "WeaponModel.h"

namespace artgen {

Box WeaponModel::bounds() const {
    Box b;
    for (const WeaponPart& p : parts_) {
        // An empty shape has no extent to contribute, so it is skipped.
        if (!p.shape.empty()) b.add(p.shape.bounds());
    }
    return b;
}

void WeaponModel::transformParts(size_t first, Vec2 offset, float scale) {
    for (size_t i = first; i < parts_.size(); ++i) parts_[i].shape.transform(offset, scale);
}

WeaponModel weaponModel(int objectGun) {
    if (objectGun >= 1 && objectGun <= 10) return pistolModel(objectGun);
    // This test must precede the rifle range, which would otherwise claim 13, 15 and 19.
    if (objectGun == 13 || objectGun == 15 || objectGun == 19 || objectGun == 21) {
        return sniperModel(objectGun);
    }
    if (objectGun >= 11 && objectGun <= 20) return rifleModel(objectGun);
    if (objectGun >= 22 && objectGun <= 28) return smgModel(objectGun);
    if (objectGun >= 29 && objectGun <= 34) return heavyModel(objectGun);
    return rifleModel(11);
}

}  // namespace artgen
