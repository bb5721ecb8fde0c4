/*
 * Builds pistols as lists of simple shapes, each part tagged with a material. pistolModel picks a
 * builder by number, and the builder adds parts to the empty model it is given, using the shared
 * kit for grips, guards, triggers and barrels. The builders share one coordinate habit: x grows
 * towards the muzzle, y grows downwards, and the slide or frame starts near x 0. Neighbouring
 * parts overlap a little so that no gap shows between them.
 */
#include "WeaponKit.h"

namespace artgen {
namespace {

using M = Material;

void serrations(WeaponModel& m, float x0, float x1, float y0, float y1, int count) {
    const float pitch = (x1 - x0) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float x = x0 + pitch * (static_cast<float>(i) + 0.3f);
        m.part(M::Dark).rect(x, y0, x + pitch * 0.4f, y1, 0.8f);
    }
}

// rear is the back edge of the rear sight, but front is the forward edge of the front one. Both
// reach 1 unit below top so that they sink into the slide: a top of -20 puts the rear sight
// between -26 and -19.
void sights(WeaponModel& m, float rear, float front, float top) {
    m.part(M::Dark).rect(rear, top - 6, rear + 12, top + 1, 1);
    m.part(M::Dark).rect(front - 8, top - 5, front, top + 1, 1);
}

void glock(WeaponModel& m) {
    kit::grip(m, 18, 6, 46, 108, 32);
    m.part(M::Dark).rect(50, 4, 182, 22, 3);
    kit::triggerGuard(m, 62, 120, 20, 52, 5);
    kit::trigger(m, 84, 20, 22);
    m.part(M::Finish).rect(0, -20, 186, 8, 3);
    serrations(m, 8, 42, -16, 4, 5);
    m.part(M::Metal).rect(88, -20, 122, -12, 1.5f);
    sights(m, 4, 180, -20);
}

void cz75(WeaponModel& m) {
    kit::grip(m, 22, 8, 44, 104, 28, M::Accent);
    m.part(M::Dark).poly({{154, 14}, {176, 14}, {182, 62}, {162, 64}}, 3);
    // Rounding pushes a polygon's outline outwards, unlike a rect's, so this top edge lies at -23
    // and the rear sight, which starts at -26, stands 3 units above it.
    m.part(M::Finish).poly({{0, -20}, {190, -20}, {204, -14}, {204, 2}, {0, 2}}, 3);
    m.part(M::Accent).poly({{24, -6}, {196, -6}, {200, 16}, {124, 18}, {110, 24}, {40, 22}}, 4);
    kit::triggerGuard(m, 68, 126, 18, 54, 5, M::Accent);
    kit::trigger(m, 92, 20, 22);
    m.part(M::Dark).circle({-2, -12}, 8);
    serrations(m, 10, 44, -16, -4, 5);
    sights(m, 6, 198, -20);
}

void deagle(WeaponModel& m) {
    kit::grip(m, 22, 8, 52, 114, 24);
    m.part(M::Finish).rect(40, 4, 270, 22, 4);
    kit::triggerGuard(m, 72, 142, 20, 60, 6, M::Finish);
    kit::trigger(m, 100, 22, 26);
    m.part(M::Finish).rect(0, -30, 200, 8, 3);
    // Starts at 150, well before the slide ends at 200, so the two pieces read as one body.
    m.part(M::Finish).poly({{150, -34}, {270, -30}, {270, 6}, {150, 8}}, 2);
    m.part(M::Accent).rect(150, -38, 268, -30, 1.5f);
    m.part(M::Dark).poly({{-10, -26}, {6, -26}, {6, -8}, {-14, -14}}, 2);
    serrations(m, 10, 60, -24, 0, 7);
    sights(m, 6, 264, -38);
}

void beretta(WeaponModel& m) {
    kit::grip(m, 20, 4, 46, 104, 30, M::Accent);
    m.part(M::Finish).rect(30, 2, 206, 18, 4);
    kit::triggerGuard(m, 72, 132, 14, 50, 5, M::Finish);
    kit::trigger(m, 96, 16, 22);
    kit::barrel(m, 80, 212, -12, 7);
    // The top edge dips from -20 to -10 between x 90 and 180, which leaves an opening along the
    // barrel.
    m.part(M::Finish).poly(
        {{0, -20}, {80, -20}, {90, -10}, {180, -10}, {190, -20}, {217, -20}, {217, 4}, {0, 4}}, 2);
    m.part(M::Dark).poly({{-10, -16}, {6, -16}, {6, -2}, {-12, -6}}, 2);
    serrations(m, 10, 40, -16, 0, 4);
}

void dualBerettas(WeaponModel& m) {
    beretta(m);
    // Must run between the two calls, while the model holds just the first pistol; the second then
    // keeps its own place and size.
    m.transformParts(0, {70, -70}, 0.92f);
    beretta(m);
}

void fiveSeven(WeaponModel& m) {
    kit::grip(m, 22, 4, 42, 112, 24);
    m.part(M::Dark).poly({{30, 2}, {204, 2}, {206, 18}, {120, 20}, {40, 18}}, 3);
    m.part(M::Dark).rect(132, 18, 200, 26, 2);
    kit::triggerGuard(m, 64, 132, 18, 56, 5);
    kit::trigger(m, 90, 18, 24);
    m.part(M::Finish).poly({{0, -18}, {198, -18}, {210, -10}, {210, 4}, {0, 4}}, 2);
    // Two groups of bars with different steps: 8 units at the back, 10 at the front.
    serrations(m, 8, 40, -14, 0, 4);
    serrations(m, 160, 190, -14, 0, 3);
    sights(m, 4, 202, -18);
}

void p2000(WeaponModel& m) {
    kit::grip(m, 20, 4, 44, 98, 32);
    m.part(M::Dark).rect(40, 2, 172, 18, 5);
    kit::triggerGuard(m, 62, 118, 14, 50, 5);
    kit::trigger(m, 86, 16, 22);
    m.part(M::Finish).rect(0, -20, 176, 4, 8);
    // Centred at -2 with radius 8, the circle reaches back to -10, so most of it is hidden against
    // the slide and the rest sticks out behind x 0.
    m.part(M::Dark).circle({-2, -10}, 8);
    serrations(m, 10, 40, -16, 0, 5);
    sights(m, 6, 168, -20);
}

void p250(WeaponModel& m) {
    kit::grip(m, 18, 2, 44, 90, 28, M::Accent);
    m.part(M::Accent).rect(36, 0, 178, 16, 6);
    kit::triggerGuard(m, 60, 122, 12, 50, 5, M::Accent);
    kit::trigger(m, 86, 14, 22);
    m.part(M::Finish).poly({{0, -22}, {170, -22}, {184, -10}, {184, 2}, {0, 2}}, 6);
    m.part(M::Dark).rect(-6, -14, 4, -4, 2);
    serrations(m, 12, 44, -18, -2, 4);
    sights(m, 6, 172, -22);
}

void revolver(WeaponModel& m) {
    m.part(M::Accent).poly(
        {{10, 20}, {50, 26}, {42, 60}, {24, 120}, {-18, 124}, {-22, 110}, {-8, 60}}, 6);
    kit::triggerGuard(m, 36, 94, 30, 64, 5, M::Finish);
    kit::trigger(m, 58, 30, 24);
    m.part(M::Finish).poly({{20, -24}, {112, -24}, {114, 22}, {92, 34}, {30, 34}, {8, 12}}, 4);
    m.part(M::Finish).rect(110, -18, 290, 6, 4);
    m.part(M::Accent).rect(150, 4, 286, 16, 4);
    m.part(M::Dark).rect(110, -24, 288, -18, 1.5f);
    m.part(M::Metal).rect(38, -20, 108, 22, 8);
    // The second rect joins the same part, so both grooves form one shape.
    m.part(M::Dark).rect(44, -9, 102, -5, 2).rect(44, 7, 102, 11, 2);
    m.part(M::Dark).poly({{8, -18}, {24, -22}, {-6, -38}, {-14, -32}}, 2);
    kit::post(m, 280, -24, 6, 10);
}

void tec9(WeaponModel& m) {
    // cut() affects the primitives that follow it, so the order matters: a disc of radius 9 loses
    // its middle 4.5 and becomes a ring.
    m.part(M::Dark).circle({-6, -6}, 9).cut().circle({-6, -6}, 4.5f);
    kit::grip(m, 10, 14, 40, 80, 18);
    kit::magazine(m, 110, 140, 12, 130, 4, M::Dark);
    kit::triggerGuard(m, 50, 106, 14, 48, 5);
    kit::trigger(m, 74, 14, 22);
    kit::barrel(m, 230, 258, -4, 5);
    // Kept by reference because kit::holes works on a shape, not on the model.
    Shape& shroud = m.part(M::Dark).rect(150, -16, 240, 8, 4);
    kit::holes(shroud, 166, 226, -4, 4.5f, 4);
    m.part(M::Finish).rect(0, -20, 160, 16, 4);
    m.part(M::Accent).rect(10, -26, 150, -18, 3);
}

void usps(WeaponModel& m) {
    kit::grip(m, 20, 4, 44, 100, 30);
    m.part(M::Dark).rect(36, 2, 184, 18, 4);
    kit::triggerGuard(m, 62, 120, 14, 50, 5);
    kit::trigger(m, 86, 16, 22);
    kit::barrel(m, 180, 206, -8, 5);
    // Starts at 200, 6 units before the barrel's end at 206, so the joint stays closed.
    kit::suppressor(m, 200, 372, -8, 14);
    m.part(M::Finish).rect(0, -20, 188, 4, 5);
    m.part(M::Dark).circle({-2, -10}, 8);
    serrations(m, 10, 40, -16, 0, 5);
    sights(m, 6, 180, -20);
}

}  // namespace

// Numbers without a case, such as 0 and 5, give the glock, so the caller gets a drawable model for
// any input. A new pistol needs both a builder and a case here.
WeaponModel pistolModel(int objectGun) {
    WeaponModel m;
    switch (objectGun) {
        case 1:
            cz75(m);
            break;
        case 2:
            deagle(m);
            break;
        case 3:
            dualBerettas(m);
            break;
        case 4:
            fiveSeven(m);
            break;
        case 6:
            p2000(m);
            break;
        case 7:
            p250(m);
            break;
        case 8:
            revolver(m);
            break;
        case 9:
            tec9(m);
            break;
        case 10:
            usps(m);
            break;
        default:
            glock(m);
            break;
    }
    return m;
}

}  // namespace artgen
