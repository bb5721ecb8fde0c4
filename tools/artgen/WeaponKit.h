#pragma once

#include "WeaponModel.h"

// Parts that many weapons share, placed by a few numbers each.
namespace artgen::kit {

void barrel(WeaponModel& m, float x0, float x1, float y, float radius,
            Material mat = Material::Metal);
void suppressor(WeaponModel& m, float x0, float x1, float y, float radius);
void muzzleBrake(WeaponModel& m, float x0, float x1, float y, float radius);
// Tube from x0 to x1 on y with bells at both ends and mounts down to mountY.
void scope(WeaponModel& m, float x0, float x1, float y, float radius, float mountY);
// A grip hanging from (x, y): width at the top, length down, slant backwards at the bottom.
void grip(WeaponModel& m, float x, float y, float width, float length, float slant,
          Material mat = Material::Grip);
void triggerGuard(WeaponModel& m, float x0, float x1, float y0, float y1, float thick,
                  Material mat = Material::Dark);
void trigger(WeaponModel& m, float x, float y, float length);
// Magazine hanging from [x0, x1] at y; bend > 0 curves it forward.
void magazine(WeaponModel& m, float x0, float x1, float y, float length, float bend,
              Material mat = Material::Dark);
void rail(WeaponModel& m, float x0, float x1, float y, float height);
void post(WeaponModel& m, float x, float y, float width, float height);
// Slots cut into a shape along a row.
void slots(Shape& s, float x0, float x1, float y0, float y1, int count);
// Round holes cut into a shape along a row.
void holes(Shape& s, float x0, float x1, float y, float radius, int count);

}  // namespace artgen::kit
