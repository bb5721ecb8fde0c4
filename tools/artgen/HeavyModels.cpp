/*
 * Builds side-view models of the heavy weapons from simple shapes, each part tagged with a
 * material. The stock or rear end lies near x = 0, the muzzle points towards larger x, and y grows
 * downwards from about the bore line. heavyModel creates an empty model and lets one function add
 * its parts in sequence. The kit helpers add the pieces that recur, such as grips, triggers and
 * barrels. Neighbouring parts overlap by a few units so that no gap opens at a joint.
 */
#include "WeaponKit.h"

namespace artgen {
namespace {

using M = Material;

void mag7(WeaponModel& m) {
    // Shapes after cut() are taken away from the part, so this leaves an open frame, 8 units thick
    // above and below.
    m.part(M::Dark).rect(0, -20, 112, 10, 5).cut().rect(24, -12, 96, 2, 3);
    m.part(M::Dark).rect(-4, -28, 14, 26, 4);
    kit::grip(m, 150, 26, 48, 110, 4, M::Finish);
    // Base plate at the foot of the grip. It overlaps the grip's lower end, so it has to move
    // whenever the grip's length changes.
    m.part(M::Dark).rect(138, 130, 196, 142, 3);
    kit::grip(m, 360, 26, 38, 86, -10);
    kit::triggerGuard(m, 198, 252, 26, 56, 5);
    // The trigger starts at the same height as its guard, 26 here, and between the guard's ends.
    // All the models in this file keep this, so move the two together.
    kit::trigger(m, 220, 26, 22);
    kit::barrel(m, 416, 550, -2, 11);
    m.part(M::Dark).rect(530, -13, 562, 9, 3);
    m.part(M::Finish).rect(100, -30, 420, 28, 5);
    m.part(M::Accent).rect(120, -30, 400, -16, 3);
}

// Stock and pistol grip are one outline, listed point by point around the edge. The last number
// rounds the corners.
void stockWithGrip(WeaponModel& m) {
    m.part(M::Finish).poly({{0, -34},
                            {260, -16},
                            {300, -16},
                            {300, 24},
                            {268, 26},
                            {246, 92},
                            {214, 92},
                            {216, 48},
                            {40, 80},
                            {0, 96}},
                           5);
    m.part(M::Dark).rect(-6, -36, 10, 98, 4);
}

void nova(WeaponModel& m) {
    stockWithGrip(m);
    kit::triggerGuard(m, 320, 382, 22, 52, 5);
    kit::trigger(m, 346, 22, 22);
    kit::barrel(m, 466, 962, -4, 7);
    m.part(M::Accent).rect(466, 8, 880, 26, 9);
    // The reference is used at once, before another part is added, so nothing depends on whether
    // adding parts moves the earlier ones in memory. The other models with slots or holes do the
    // same.
    Shape& pump = m.part(M::Grip).rect(560, -2, 742, 34, 10);
    kit::slots(pump, 580, 724, 4, 28, 8);
    m.part(M::Finish).rect(290, -24, 472, 22, 5);
    m.part(M::Metal).circle({952, -14}, 4);
}

void sawedOff(WeaponModel& m) {
    m.part(M::Finish).poly({{30, -14},
                            {170, -14},
                            {170, 16},
                            {124, 20},
                            {82, 88},
                            {46, 94},
                            {40, 80},
                            {64, 28},
                            {0, 18},
                            {0, -6}},
                           7);
    kit::triggerGuard(m, 170, 222, 16, 46, 5);
    kit::trigger(m, 192, 16, 22);
    // Two equal barrels, one above the other, with a gap of 2 units around y = 0. The dark band
    // near the muzzle spans both.
    m.part(M::Metal).rect(240, -18, 520, -1, 4);
    m.part(M::Metal).rect(240, 1, 520, 18, 4);
    m.part(M::Dark).rect(512, -18, 524, 18, 2);
    m.part(M::Finish).rect(250, 4, 404, 28, 9);
    m.part(M::Accent).rect(160, -22, 252, 20, 5);
}

void xm1014(WeaponModel& m) {
    m.part(M::Finish)
        .poly({{0, -30}, {50, -34}, {280, -16}, {280, 24}, {60, 72}, {0, 84}}, 5)
        .cut()
        .poly({{60, -10}, {220, -6}, {220, 12}, {60, 44}}, 7);
    m.part(M::Dark).rect(-6, -32, 10, 86, 4);
    kit::grip(m, 290, 20, 36, 88, 22);
    kit::triggerGuard(m, 330, 390, 22, 52, 5);
    kit::trigger(m, 356, 22, 22);
    kit::barrel(m, 476, 990, -8, 6);
    // The tube under the barrel ends at 880, and the dark clamp from 868 to 892 covers that end
    // while reaching up to the barrel.
    m.part(M::Accent).rect(476, 8, 880, 26, 9);
    Shape& fore = m.part(M::Finish).rect(500, -6, 700, 30, 10);
    kit::slots(fore, 520, 680, 2, 22, 6);
    m.part(M::Dark).rect(868, -16, 892, 28, 3);
    m.part(M::Finish).rect(270, -26, 482, 22, 5);
    kit::rail(m, 280, 470, -26, 6);
}

void m249(WeaponModel& m) {
    m.part(M::Finish).poly({{0, -30}, {232, -18}, {232, 28}, {0, 76}}, 8);
    m.part(M::Dark).rect(-6, -32, 10, 78, 4);
    kit::grip(m, 262, 26, 36, 90, 18);
    kit::triggerGuard(m, 302, 362, 26, 56, 5);
    kit::trigger(m, 328, 26, 22);
    m.part(M::Dark).stroke({{560, -20}, {580, -58}, {660, -58}, {680, -20}}, 5);
    // The barrel begins 6 units inside the guard, which ends at 702, and the muzzle brake begins
    // 10 units before the barrel's end. Keep these overlaps when changing lengths.
    kit::barrel(m, 696, 992, -4, 8);
    kit::muzzleBrake(m, 982, 1040, -4, 11);
    m.part(M::Dark).stroke({{706, 18}, {880, 18}}, 4).stroke({{706, 28}, {866, 28}}, 4);
    Shape& guard = m.part(M::Finish).rect(518, -22, 702, 20, 8);
    kit::slots(guard, 540, 690, -10, 8, 6);
    m.part(M::Finish).rect(220, -34, 522, 28, 4);
    m.part(M::Accent).poly({{300, -34}, {520, -34}, {520, -44}, {320, -50}}, 3);
    m.part(M::Accent).rect(370, 26, 482, 122, 8);
    // Three ribs across the ammunition box, 24 units apart and 4 high, set in 2 units from each of
    // its sides.
    for (const float y : {50.0f, 74.0f, 98.0f}) m.part(M::Dark).rect(372, y, 480, y + 4, 1.5f);
}

void negev(WeaponModel& m) {
    m.part(M::Finish)
        .poly({{0, -34}, {60, -38}, {230, -22}, {230, 30}, {60, 60}, {0, 74}}, 5)
        .cut()
        .poly({{40, -16}, {200, -8}, {200, 14}, {40, 44}}, 6);
    m.part(M::Dark).rect(-6, -36, 10, 76, 4);
    kit::grip(m, 262, 28, 36, 90, 18);
    kit::triggerGuard(m, 302, 362, 28, 58, 5);
    kit::trigger(m, 328, 28, 22);
    m.part(M::Dark).rect(330, 28, 470, 102, 6);
    // Two slanted legs, both starting under the guard and spreading towards the muzzle.
    m.part(M::Dark).stroke({{744, 14}, {800, 132}}, 5).stroke({{784, 14}, {866, 128}}, 5);
    kit::barrel(m, 756, 962, -4, 8);
    kit::muzzleBrake(m, 950, 1004, -4, 11);
    m.part(M::Dark).stroke({{640, -46}, {652, -76}, {728, -76}, {740, -46}}, 5);
    Shape& guard = m.part(M::Finish).rect(556, -30, 762, 18, 6);
    kit::holes(guard, 586, 736, -6, 6, 6);
    m.part(M::Finish).rect(220, -36, 562, 30, 5);
    m.part(M::Accent).rect(240, -46, 540, -36, 3);
    kit::rail(m, 240, 762, -46, 8);
}

}  // namespace

// Returns a new model by value on each call. Numbers 29 to 33 have their own models; any other
// number, even an unknown one, gives negev, so a new weapon needs its own case.
WeaponModel heavyModel(int objectGun) {
    WeaponModel m;
    switch (objectGun) {
        case 29:
            mag7(m);
            break;
        case 30:
            nova(m);
            break;
        case 31:
            sawedOff(m);
            break;
        case 32:
            xm1014(m);
            break;
        case 33:
            m249(m);
            break;
        default:
            negev(m);
            break;
    }
    return m;
}

}  // namespace artgen
