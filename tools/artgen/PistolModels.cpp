#include "WeaponKit.h"

namespace artgen {

WeaponModel pistolModel(int objectGun) { return rifleModel(objectGun * 0 + 11); }

}  // namespace artgen
