/*
 * Builds rifles in the same way for each number: rifleModel makes an empty model and one builder
 * fills it with material-tagged shapes and kit pieces. Stocks start near x 0 and muzzles lie at
 * the far end, with y growing downwards. Coordinates are absolute, so moving one piece means
 * moving those that touch it. Adjoining pieces are given overlapping spans to keep the joints
 * closed.
 */
#include "WeaponKit.h"

namespace artgen {
namespace {

using M = Material;

void ak47(WeaponModel& m) {
    m.part(M::Finish).poly(
        {{250, -20}, {250, 30}, {150, 52}, {12, 84}, {0, 84}, {0, 22}, {12, 18}, {150, -2}}, 3);
    m.part(M::Dark).poly({{-2, 20}, {10, 18}, {10, 85}, {-2, 86}}, 2);
    // Starts at 240, inside the stock that ends at 250, so the two join without a seam.
    m.part(M::Finish).rect(240, -26, 530, 28, 4);
    m.part(M::Accent).poly({{250, -27}, {512, -27}, {528, -18}, {528, -12}, {250, -12}}, 2);
    m.part(M::Dark).poly({{520, -24}, {562, -24}, {556, -34}, {524, -38}}, 1);
    kit::grip(m, 292, 26, 38, 95, 26, M::Finish);
    kit::triggerGuard(m, 332, 402, 28, 60, 5, M::Metal);
    kit::trigger(m, 362, 28, 26);
    kit::magazine(m, 405, 455, 27, 190, 75, M::Accent);
    m.part(M::Finish).rect(528, -9, 712, 26, 9);
    // Its lower edge at -12 stays 3 units clear of the piece below, which begins at -9, so a thin
    // slit separates the two.
    m.part(M::Finish).rect(528, -36, 692, -12, 10);
    m.part(M::Dark).rect(690, -37, 724, -3, 3);
    kit::barrel(m, 710, 870, 0, 7);
    m.part(M::Dark).rect(800, -10, 836, 10, 3);
    kit::post(m, 818, -9, 12, 34);
    m.part(M::Dark).rect(862, -9, 898, 9, 2);
}

void galil(WeaponModel& m) {
    // One part made of an outline and a cut, which leaves a hollow stock. Rounding grows both
    // polygons, so the walls are thinner than the points suggest: at the front, 250 + 3 and 218 +
    // 5 leave 30 units, not 32.
    m.part(M::Dark)
        .poly({{250, -16}, {250, 24}, {40, 62}, {0, 64}, {0, 2}, {30, -8}}, 3)
        .cut()
        .poly({{218, -2}, {218, 14}, {50, 44}, {26, 44}, {26, 10}, {48, 4}}, 5);
    m.part(M::Dark).rect(-4, -2, 10, 66, 3);
    m.part(M::Finish).rect(240, -26, 520, 26, 5);
    m.part(M::Accent).rect(250, -28, 505, -14, 3);
    m.part(M::Dark).rect(500, -44, 520, -24, 2);
    kit::grip(m, 290, 24, 36, 92, 22);
    kit::triggerGuard(m, 330, 398, 26, 58, 5);
    kit::trigger(m, 358, 26, 26);
    kit::magazine(m, 405, 452, 25, 175, 48, M::Accent);
    // Held by reference because kit::slots needs this very shape; the model alone would not tell
    // it which part to work on.
    Shape& guard = m.part(M::Finish).rect(520, -20, 700, 24, 7);
    kit::slots(guard, 540, 690, -10, 12, 6);
    m.part(M::Dark).rect(600, 22, 790, 30, 3);
    kit::barrel(m, 690, 840, 0, 7);
    kit::post(m, 780, -6, 10, 42);
    m.part(M::Dark).rect(770, -12, 800, 12, 4);
    // Begins at 836, 4 units before the barrel ends, so the two overlap.
    kit::muzzleBrake(m, 836, 876, 0, 10);
}

// The AR-15 family: both M4 variants share the lower half and differ up front.
void arPlatform(WeaponModel& m, bool suppressed) {
    m.part(M::Dark).rect(80, -16, 250, 8, 6);
    m.part(M::Finish).poly(
        {{0, -28}, {118, -22}, {132, -12}, {132, 16}, {64, 32}, {20, 66}, {0, 66}}, 4);
    m.part(M::Dark).rect(-4, -30, 8, 68, 3);
    m.part(M::Finish).poly({{238, -2}, {420, -2}, {432, 10}, {418, 32}, {262, 30}, {240, 18}}, 3);
    // Both variants' front ends start at 470, where this piece stops, so changing its end means
    // changing both branches.
    m.part(M::Finish).rect(230, -32, 470, 0, 3);
    m.part(M::Accent).rect(250, -24, 290, -8, 2);
    kit::rail(m, 240, 470, -32, 9);
    kit::grip(m, 268, 28, 34, 88, 22);
    kit::triggerGuard(m, 300, 360, 28, 54, 4);
    kit::trigger(m, 326, 28, 22);
    // The one piece of the common half that depends on the variant, through its 14 or 26.
    kit::magazine(m, 362, 408, 30, 150, suppressed ? 14 : 26, M::Accent);
    if (suppressed) {
        m.part(M::Finish).rect(470, -26, 660, 14, 16);
        m.part(M::Accent).rect(480, -12, 650, 0, 4);
        kit::barrel(m, 650, 700, -4, 6);
        // Begins 10 units before the barrel's end at 700, so the barrel runs into it.
        kit::suppressor(m, 690, 880, -4, 15);
    } else {
        Shape& guard = m.part(M::Finish).rect(470, -28, 680, 16, 3);
        kit::slots(guard, 490, 670, -16, 6, 7);
        kit::rail(m, 470, 680, -28, 6);
        m.part(M::Dark).poly({{640, -26}, {682, -26}, {670, -64}, {652, -64}}, 2);
        kit::barrel(m, 680, 800, -4, 6);
        kit::muzzleBrake(m, 796, 846, -4, 9);
    }
}

void aug(WeaponModel& m) {
    // Its top at 44 lies inside the body, whose lower edge at 50 is pushed to 64 by the rounding
    // of 14.
    kit::magazine(m, 204, 248, 44, 112, 18, M::Accent);
    m.part(M::Finish).poly({{0, -20},
                            {30, -32},
                            {330, -30},
                            {352, -18},
                            {352, 40},
                            {300, 48},
                            {250, 50},
                            {80, 50},
                            {0, 36}},
                           14);
    m.part(M::Dark).rect(-4, -20, 10, 38, 4);
    // The cut starts at 28, above the outer rect's 38, so it opens the top and leaves a U: 18
    // units thick at the sides and 16 below.
    m.part(M::Accent).rect(300, 38, 476, 112, 24).cut().rect(318, 28, 458, 96, 16);
    kit::grip(m, 392, 40, 32, 60, 8);
    kit::trigger(m, 366, 40, 22);
    kit::grip(m, 486, 16, 28, 80, -14, M::Dark);
    kit::barrel(m, 520, 706, -4, 7);
    kit::muzzleBrake(m, 696, 740, -4, 10);
    m.part(M::Finish).rect(330, -24, 528, 20, 12);
    m.part(M::Finish).poly({{230, -30}, {470, -30}, {450, -46}, {250, -46}}, 4);
    // The last value repeats the upper edge of the mount added just before, so the two should
    // change together.
    kit::scope(m, 236, 476, -60, 14, -46);
}

void famas(WeaponModel& m) {
    m.part(M::Finish).rect(0, -28, 540, 32, 10);
    m.part(M::Finish).poly({{0, 28}, {112, 28}, {100, 74}, {0, 74}}, 5);
    m.part(M::Dark).rect(-4, -28, 10, 76, 4);
    // Three overlapping primitives in one part form a bridge: the legs start at -70 inside the bar
    // and end at -26 inside the body, whose top is at -28. The space between them stays open
    // without a cut.
    m.part(M::Dark)
        .rect(128, -84, 524, -64, 7)
        .rect(128, -70, 176, -26, 5)
        .poly({{470, -70}, {524, -70}, {540, -26}, {492, -26}}, 4);
    m.part(M::Accent).rect(180, -22, 470, -4, 4);
    kit::magazine(m, 240, 286, 32, 120, 10, M::Dark);
    // An open-topped loop like the aug's, with walls 12 units thick at the sides and below.
    m.part(M::Finish).rect(360, 30, 480, 100, 20).cut().rect(372, 22, 468, 88, 14);
    kit::grip(m, 386, 32, 36, 68, 14);
    kit::trigger(m, 444, 32, 22);
    kit::barrel(m, 540, 700, 0, 6);
    m.part(M::Dark).rect(520, 14, 690, 20, 3);
    kit::muzzleBrake(m, 694, 744, 0, 10);
}

void sg553(WeaponModel& m) {
    // Hollow like the galil's stock; here the roundings of 4 and 6 thin the front wall from 25
    // units to 23.
    m.part(M::Dark)
        .poly({{250, -20}, {250, 24}, {60, 58}, {0, 62}, {0, -12}, {60, -20}}, 4)
        .cut()
        .poly({{225, -6}, {225, 12}, {70, 40}, {28, 42}, {28, 4}, {70, -2}}, 6);
    m.part(M::Dark).rect(-4, -14, 10, 64, 3);
    m.part(M::Finish).rect(240, -26, 500, 26, 6);
    // The final -26 equals the receiver's top edge, so raising the receiver calls for a new value
    // here.
    kit::scope(m, 262, 470, -64, 16, -26);
    kit::grip(m, 290, 24, 36, 90, 20);
    kit::triggerGuard(m, 330, 396, 26, 56, 5);
    kit::trigger(m, 358, 26, 24);
    kit::magazine(m, 402, 450, 25, 165, 38, M::Accent);
    Shape& guard = m.part(M::Finish).rect(498, -24, 706, 28, 12);
    kit::slots(guard, 520, 690, -8, 14, 4);
    kit::barrel(m, 700, 840, 0, 6);
    kit::post(m, 706, -22, 10, 22);
    kit::muzzleBrake(m, 830, 874, 0, 9);
}

}  // namespace

// Numbers 17 and 18 share one builder and differ in the flag alone. Numbers without a case, 13 and
// 15 among them, give the ak47, so the model is filled for any input.
WeaponModel rifleModel(int objectGun) {
    WeaponModel m;
    switch (objectGun) {
        case 12:
            aug(m);
            break;
        case 14:
            famas(m);
            break;
        case 16:
            galil(m);
            break;
        case 17:
            arPlatform(m, true);
            break;
        case 18:
            arPlatform(m, false);
            break;
        case 20:
            sg553(m);
            break;
        default:
            ak47(m);
            break;
    }
    return m;
}

}  // namespace artgen
