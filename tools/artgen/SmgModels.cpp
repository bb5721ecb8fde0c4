/*
 * Builds the side view of several submachine guns out of simple 2D shapes. smgModel picks one
 * builder by the gun's number, and that builder fills an empty WeaponModel with parts, naming a
 * material for each and leaving common pieces such as grips and magazines to the kit helpers. x
 * runs from the butt near 0 towards the muzzle and y points down, so a smaller y is higher.
 * Neighbouring parts often overlap by a few units, which keeps gaps from showing at the joints.
 */
#include "WeaponKit.h"

namespace artgen {
namespace {

using M = Material;

// A folding skeleton stock reaching back from x1 to the butt at x = 0.
void skeletonStock(WeaponModel& m, float x1, float top, float bottom) {
    // Heights scale with h, so the butt end flares out from the front end. With top = -18 and
    // bottom = 20, h is 38 and the butt edge runs from y = -21.8 to 40.9. x1 must stay well above
    // 68, or the front of the opening, at x1 - 28, would cross its fixed points at x = 40.
    const float h = bottom - top;
    m.part(M::Dark)
        .poly({{x1, top},
               {x1, bottom},
               {30, bottom + h * 0.5f},
               {0, bottom + h * 0.55f},
               {0, top - h * 0.1f},
               {30, top - h * 0.2f}},
              3)
        .cut()
        .poly({{x1 - 28, top + h * 0.3f},
               {x1 - 28, bottom - h * 0.3f},
               {40, bottom + h * 0.2f},
               {22, bottom + h * 0.2f},
               {22, top + h * 0.15f},
               {40, top + h * 0.1f}},
              5);
    // The butt plate is a part of its own because the shape above is still in cutting mode, where
    // another rect would be subtracted. It stands out 0.02 * h beyond the outline at top and
    // bottom.
    m.part(M::Dark).rect(-4, top - h * 0.12f, 10, bottom + h * 0.57f, 3);
}

void mac10(WeaponModel& m) {
    // The wire's ends at x = 44 lie inside the body, which starts at x = 40.
    m.part(M::Dark).stroke({{44, -14}, {0, -14}, {0, 40}, {44, 40}}, 4);
    kit::grip(m, 92, 26, 46, 100, 6);
    kit::magazine(m, 94, 132, 120, 58, 0, M::Dark);
    kit::triggerGuard(m, 138, 190, 28, 58, 5);
    kit::trigger(m, 160, 28, 22);
    kit::barrel(m, 226, 272, -2, 7);
    m.part(M::Finish).rect(40, -26, 232, 28, 3);
    m.part(M::Accent).rect(52, -34, 200, -24, 3);
    m.part(M::Dark).circle({120, -38}, 7);
    m.part(M::Dark).stroke({{232, 16}, {252, 16}, {252, 34}}, 3);
}

void mp5sd(WeaponModel& m) {
    m.part(M::Dark).stroke({{240, -12}, {20, -12}}, 5).stroke({{240, 28}, {20, 28}}, 5);
    m.part(M::Dark).rect(0, -30, 24, 60, 6);
    kit::grip(m, 262, 20, 36, 86, 18);
    kit::triggerGuard(m, 300, 356, 20, 50, 4);
    kit::trigger(m, 324, 20, 22);
    kit::magazine(m, 380, 420, 18, 140, 40, M::Accent);
    m.part(M::Dark).rect(380, -38, 560, -26, 4);
    m.part(M::Dark).circle({280, -40}, 10);
    m.part(M::Dark).circle({540, -46}, 11).cut().circle({540, -46}, 6);
    m.part(M::Finish).rect(230, -28, 472, 20, 6);
    m.part(M::Accent).rect(240, -28, 460, -18, 3);
    m.part(M::Finish).rect(466, -24, 700, 18, 20);
    // The bands span y = -22 to 16, two units short of the tube's edges at -24 and 18, so they
    // leave its silhouette alone.
    for (const float x : {520.0f, 580.0f, 640.0f}) m.part(M::Dark).rect(x, -22, x + 5, 16, 1.5f);
}

void mp7(WeaponModel& m) {
    m.part(M::Dark).stroke({{126, -10}, {22, -10}}, 4).stroke({{126, 8}, {22, 8}}, 4);
    m.part(M::Dark).rect(0, -22, 24, 26, 6);
    kit::grip(m, 150, 12, 40, 100, 10);
    m.part(M::Dark).rect(138, 108, 180, 132, 4);
    kit::grip(m, 296, 12, 26, 72, -22, M::Dark);
    kit::triggerGuard(m, 192, 252, 12, 44, 4);
    kit::trigger(m, 214, 12, 22);
    kit::barrel(m, 348, 418, -4, 6);
    kit::muzzleBrake(m, 404, 432, -4, 8);
    m.part(M::Finish).poly({{120, -26}, {330, -26}, {352, -10}, {352, 14}, {120, 14}}, 6);
    kit::rail(m, 124, 340, -26, 7);
}

void mp9(WeaponModel& m) {
    m.part(M::Dark).stroke({{96, -16}, {12, -22}, {0, 40}, {30, 40}, {96, 8}}, 5);
    kit::grip(m, 110, 14, 40, 96, 12);
    kit::magazine(m, 97, 134, 104, 70, -4, M::Dark);
    kit::grip(m, 238, 14, 28, 62, -8, M::Dark);
    kit::triggerGuard(m, 150, 226, 14, 50, 4);
    kit::trigger(m, 172, 14, 22);
    kit::barrel(m, 296, 384, -4, 6);
    m.part(M::Finish).rect(90, -24, 302, 16, 6);
    kit::rail(m, 100, 296, -24, 6);
}

void bizon(WeaponModel& m) {
    skeletonStock(m, 230, -18, 20);
    kit::grip(m, 262, 20, 36, 86, 20);
    kit::triggerGuard(m, 302, 362, 20, 50, 5);
    kit::trigger(m, 328, 20, 22);
    kit::barrel(m, 476, 690, -4, 6);
    kit::post(m, 650, -10, 9, 30);
    m.part(M::Dark).rect(682, -10, 710, 2, 3);
    m.part(M::Finish).rect(220, -24, 482, 20, 4);
    m.part(M::Finish).rect(480, -20, 560, 12, 5);
    m.part(M::Accent).rect(380, 16, 650, 58, 20);
    // Nine slanted ribs, at x = 400, 426 and so on to 608. The last one leans to 622, so with its
    // radius of 2 it ends at 624, still inside the magazine's edge at 650.
    for (float x = 400; x < 630; x += 26) m.part(M::Dark).stroke({{x, 20}, {x + 14, 54}}, 2);
}

void p90(WeaponModel& m) {
    m.part(M::Finish)
        .poly({{0, -30},
               {40, -46},
               {440, -46},
               {490, -22},
               {498, 8},
               {450, 20},
               {412, 22},
               {402, 96},
               {360, 102},
               {220, 102},
               {120, 98},
               {50, 80},
               {0, 36}},
              14)
        .cut()
        .poly({{244, 32}, {332, 32}, {346, 82}, {238, 82}}, 14)
        .circle({176, 58}, 17);
    // This panel repeats the opening cut from the body above, since a cut affects only its own
    // shape and an uncut panel would cover the hole. The round hole needs no twin: it ends at x =
    // 193 and the panel begins at 200. Change both polygons together.
    m.part(M::Accent)
        .poly({{200, 22}, {412, 22}, {402, 96}, {360, 102}, {220, 102}, {200, 98}}, 10)
        .cut()
        .poly({{244, 32}, {332, 32}, {346, 82}, {238, 82}}, 14);
    m.part(M::Dark).rect(-6, -30, 10, 38, 6);
    m.part(M::Accent).rect(80, -66, 444, -46, 5);
    m.part(M::Dark).rect(92, -58, 432, -54, 1.5f);
    m.part(M::Dark).rect(180, -84, 262, -66, 4);
    m.part(M::Dark).rect(440, -22, 500, 10, 6);
    kit::trigger(m, 336, 28, 22);
    kit::barrel(m, 496, 540, -6, 6);
}

void ump45(WeaponModel& m) {
    skeletonStock(m, 210, -20, 18);
    kit::grip(m, 240, 22, 36, 90, 18);
    kit::triggerGuard(m, 282, 342, 22, 52, 4);
    kit::trigger(m, 306, 22, 22);
    kit::magazine(m, 362, 406, 22, 150, 6);
    kit::barrel(m, 636, 700, -4, 6);
    kit::muzzleBrake(m, 690, 716, -4, 8);
    m.part(M::Finish).rect(200, -26, 522, 24, 4);
    // Keeps the reference so that the slots go into this same shape; they span x = 530 to 630,
    // inside its 518 to 640.
    Shape& front = m.part(M::Finish).rect(518, -20, 640, 18, 5);
    kit::slots(front, 530, 630, -8, 8, 4);
    kit::rail(m, 220, 500, -26, 7);
}

}  // namespace

WeaponModel smgModel(int objectGun) {
    WeaponModel m;
    switch (objectGun) {
        case 22:
            mac10(m);
            break;
        case 23:
            mp5sd(m);
            break;
        case 24:
            mp7(m);
            break;
        case 25:
            mp9(m);
            break;
        case 26:
            bizon(m);
            break;
        case 27:
            p90(m);
            break;
        // Any number not listed above also gives this gun, with no error reported.
        default:
            ump45(m);
            break;
    }
    return m;
}

}  // namespace artgen
