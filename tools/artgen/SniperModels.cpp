/*
 * Builds the side view of the sniper rifles from 2D shapes, with x running from the butt to the
 * muzzle and y pointing down. sniperModel chooses a builder by the gun's number, and the builder
 * adds stock, receiver, scope, barrel and smaller pieces to an empty WeaponModel. The barrels lie
 * on or near y = 0, and the other parts are placed around that line.
 */
#include "WeaponKit.h"

namespace artgen {
namespace {

using M = Material;

// Draws an arm sloping down from (x, y) and a round knob at its end. For (360, -6) the arm ends at
// (370, 20) and the knob is centred at (372, 25), so its radius of 8 covers the arm's end and the
// two join.
void boltHandle(WeaponModel& m, float x, float y) {
    m.part(M::Metal).stroke({{x, y}, {x + 10, y + 26}}, 4.5f);
    m.part(M::Metal).circle({x + 12, y + 31}, 8);
}

void awp(WeaponModel& m) {
    m.part(M::Finish)
        .poly({{0, -38},
               {30, -44},
               {240, -24},
               {300, -22},
               {560, -22},
               {560, 24},
               {330, 24},
               {304, 40},
               {286, 112},
               {244, 112},
               {240, 64},
               {190, 72},
               {30, 100},
               {0, 100}},
              5)
        .cut()
        .poly({{206, 8}, {270, 8}, {258, 42}, {216, 52}}, 7);
    m.part(M::Accent).poly({{50, -54}, {220, -40}, {226, -26}, {50, -40}}, 5);
    m.part(M::Dark).rect(-6, -40, 10, 102, 4);
    m.part(M::Dark).rect(300, -32, 562, 2, 4);
    // The last argument equals the top edge of the part under the scope, -32 here, and the other
    // rifles keep the same match. Move one and the other has to follow.
    kit::scope(m, 296, 640, -80, 24, -32);
    boltHandle(m, 360, -6);
    m.part(M::Dark).rect(420, 22, 472, 62, 3);
    kit::triggerGuard(m, 318, 384, 24, 54, 5);
    kit::trigger(m, 346, 24, 22);
    m.part(M::Finish).poly({{556, -22}, {820, -16}, {820, 18}, {556, 28}}, 6);
    // The barrel tapers from a half height of 10 to 7. It starts 2 units inside the fore-end and
    // runs 4 units into the muzzle brake.
    m.part(M::Metal).poly({{818, -10}, {1180, -7}, {1180, 7}, {818, 10}}, 1);
    kit::muzzleBrake(m, 1176, 1232, 0, 13);
}

void ssg08(WeaponModel& m) {
    m.part(M::Finish)
        .poly({{0, -22},
               {250, -8},
               {560, -8},
               {560, 16},
               {300, 20},
               {282, 84},
               {250, 84},
               {242, 42},
               {0, 62}},
              4)
        .cut()
        .poly({{40, -2}, {200, 6}, {200, 24}, {40, 36}}, 8);
    m.part(M::Dark).rect(-6, -24, 8, 64, 3);
    m.part(M::Dark).rect(290, -20, 560, 2, 3);
    kit::scope(m, 280, 620, -56, 17, -20);
    boltHandle(m, 340, -4);
    m.part(M::Dark).rect(400, 14, 440, 40, 3);
    kit::triggerGuard(m, 300, 360, 18, 44, 4);
    kit::trigger(m, 326, 18, 20);
    m.part(M::Finish).rect(556, -8, 800, 16, 6);
    Shape& b = m.part(M::Metal).rect(780, -6, 1060, 6, 2);
    // The slots begin at x = 820, clear of the fore-end that overlaps the barrel up to 800.
    kit::slots(b, 820, 1040, -2, 2, 6);
    kit::muzzleBrake(m, 1056, 1100, 0, 9);
}

void g3sg1(WeaponModel& m) {
    m.part(M::Finish).poly({{0, -40}, {180, -24}, {262, -20}, {262, 30}, {0, 96}}, 6);
    m.part(M::Accent).rect(50, -60, 200, -44, 5);
    // Two posts carry the cheek rest. They start 2 units inside its lower edge at y = -44 and
    // differ in length because the stock's top line slopes down towards the front.
    m.part(M::Dark).rect(80, -46, 90, -30, 1).rect(170, -46, 180, -24, 1);
    m.part(M::Dark).rect(-6, -42, 10, 98, 4);
    m.part(M::Finish).rect(250, -24, 562, 24, 4);
    m.part(M::Accent).rect(262, -24, 550, -12, 2);
    kit::scope(m, 290, 560, -70, 18, -24);
    kit::grip(m, 300, 22, 34, 90, 20);
    kit::triggerGuard(m, 338, 400, 24, 54, 5);
    kit::trigger(m, 366, 24, 22);
    kit::magazine(m, 420, 470, 22, 110, 8);
    Shape& guard = m.part(M::Finish).rect(560, -20, 790, 30, 12);
    kit::holes(guard, 590, 760, 4, 6, 6);
    m.part(M::Dark).rect(640, 28, 800, 34, 3);
    kit::barrel(m, 788, 980, 0, 7);
    kit::muzzleBrake(m, 976, 1030, 0, 10);
}

void scar20(WeaponModel& m) {
    m.part(M::Dark)
        .poly({{0, -30}, {40, -36}, {240, -24}, {240, 30}, {40, 72}, {0, 74}}, 3)
        .cut()
        .poly({{40, -16}, {210, -8}, {210, 16}, {40, 52}}, 5);
    m.part(M::Accent).rect(40, -50, 200, -36, 4);
    m.part(M::Finish).rect(230, -34, 622, 4, 3);
    m.part(M::Finish).poly({{240, 2}, {502, 2}, {502, 30}, {262, 32}}, 3);
    kit::rail(m, 240, 800, -34, 8);
    // The -42 is the rail's y of -34 less the 8 passed to it.
    kit::scope(m, 300, 560, -82, 18, -42);
    kit::grip(m, 270, 30, 36, 88, 22);
    kit::triggerGuard(m, 312, 372, 30, 58, 4);
    kit::trigger(m, 340, 30, 22);
    kit::magazine(m, 420, 466, 30, 82, 4);
    Shape& guard = m.part(M::Finish).rect(620, -30, 800, 14, 4);
    kit::slots(guard, 640, 790, -18, 4, 5);
    kit::barrel(m, 798, 990, -6, 7);
    kit::muzzleBrake(m, 986, 1040, -6, 10);
}

}  // namespace

WeaponModel sniperModel(int objectGun) {
    WeaponModel m;
    switch (objectGun) {
        case 15:
            g3sg1(m);
            break;
        case 19:
            scar20(m);
            break;
        case 21:
            ssg08(m);
            break;
        // Unlisted numbers fall back to this rifle.
        default:
            awp(m);
            break;
    }
    return m;
}

}  // namespace artgen
