#include "WeaponKit.h"

namespace artgen {

WeaponModel heavyModel(int objectGun) { return rifleModel(objectGun * 0 + 11); }

}  // namespace artgen
