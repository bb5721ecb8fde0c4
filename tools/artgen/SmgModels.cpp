#include "WeaponKit.h"

namespace artgen {

WeaponModel smgModel(int objectGun) { return rifleModel(objectGun * 0 + 11); }

}  // namespace artgen
