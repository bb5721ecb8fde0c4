/*
 * Paints two sprite sheets, the chat rank marks and the smileys, and describes their cells as
 * JSON. paintSheet walks a SheetLayout, moves the canvas to each cell in turn and calls a draw
 * function with the cell's index, so the draw functions work in a fixed 64 by 64 space whatever
 * the cell size. Within a cell, later fills cover earlier ones, so the order of calls matters.
 * cellsJson repeats the cell arithmetic of paintSheet, and the two must agree.
 */
#include "SpriteSheet.h"

#include <nlohmann/json.hpp>

#include "Canvas.h"
#include "IconKit.h"

namespace artgen {
namespace {

// The centre of the 64-unit drawing space.
constexpr Vec2 kMid{32, 32};

void statusMark(Canvas& canvas, int index) {
    const Shape outer = Shape().poly(icon::shield(kMid, 22, 50), 3);
    const Shape inner = Shape().poly(icon::shield(kMid, 17.5f, 42), 2.5f);
    switch (index) {
        case 0: {  // moderator: a green shield with a tick
            icon::paintRaised(canvas, outer, hex(0x6FF0A8), hex(0x1E9C58), 0.4f);
            icon::paintRaised(canvas, Shape().stroke({{23, 31}, {30, 38}, {42, 24}}, 3.6f),
                              hex(0xFFFFFF), hex(0xD8F5E4));
            break;
        }
        case 1: {  // VIP: a gold crown
            Shape crown;
            crown.poly({{10, 46}, {8, 20}, {21, 32}, {32, 14}, {43, 32}, {56, 20}, {54, 46}}, 2);
            icon::paintRaised(canvas, crown, hex(0xFFE58A), hex(0xD08A12), 0.45f);
            canvas.fill(Shape().rect(10, 48, 54, 54, 2), hex(0xC47C10));
            for (const float x : {21.0f, 32.0f, 43.0f})
                canvas.fill(Shape().circle({x, 40}, 3), hex(0xE23B4A));
            break;
        }
        default: {  // administrator: a red shield with a star; the second one with a gold rim
            if (index == 3) {
                // The gold shield goes down first and the smaller red one on top, which leaves the
                // gold visible only as a rim.
                icon::paintRaised(canvas, outer, hex(0xFFE58A), hex(0xB7780E), 0.45f);
                icon::paintRaised(canvas, inner, hex(0xFF7A7E), hex(0xB3202A), 0.3f);
            } else {
                icon::paintRaised(canvas, outer, hex(0xFF7A7E), hex(0xB3202A), 0.4f);
            }
            icon::paintRaised(canvas, Shape().poly(icon::star({32, 29}, 11.5f, 4.8f), 1),
                              hex(0xFFFFFF), hex(0xFFE2E2));
            break;
        }
    }
}

const Color kInk = hex(0x4A2608);

// The small builders from here on return a Shape by value, so a caller can chain more primitives
// onto it and fill them all in one colour. Chained calls return a reference to that temporary, so
// use the result within the same statement.
Shape eyes(float radius) {
    return Shape().circle({23, 26}, radius).circle({41, 26}, radius);
}
// from and to are fractions of pi. With y pointing down, angles between 0 and pi lie below the
// centre, so a radius of 15 puts the lowest point of the mouth at y = 47. Narrowing the range on
// one side makes the smile lopsided.
Shape smile(float radius, float from = 0.18f, float to = 0.82f) {
    return Shape().stroke(icon::arc({32, 32}, radius, kPi * from, kPi * to), 2.4f);
}
// The arc's points are used as a polygon, so its two ends are joined by a straight line: a half
// disc with its flat side at y = 37 and its bottom at 50.
Shape openMouth() {
    return Shape().poly(icon::arc({32, 37}, 13, 0, kPi), 1.5f);
}
// The centre is below the mouth and the angles pass through 1.5 pi, so only the top of the circle
// shows, peaking at y = 41.
Shape frown() {
    return Shape().stroke(icon::arc({32, 54}, 13, kPi * 1.25f, kPi * 1.75f), 2.4f);
}
Shape closedEye(Vec2 at) {
    return Shape().stroke(icon::arc(at + Vec2{0, 3}, 5, kPi * 1.1f, kPi * 1.9f), 2.2f);
}
// Two overlapping circles form the lobes and a triangle the point. At size * 0.2 below the centre
// the lobes reach about 1.01 * size sideways, so the triangle's 1.02 meets their edge almost
// without a step.
Shape heart(Vec2 at, float size) {
    return Shape()
        .circle(at + Vec2{-size * 0.5f, 0}, size * 0.55f)
        .circle(at + Vec2{size * 0.5f, 0}, size * 0.55f)
        .poly({at + Vec2{-size * 1.02f, size * 0.2f}, at + Vec2{size * 1.02f, size * 0.2f},
               at + Vec2{0, size * 1.3f}});
}

void smiley(Canvas& canvas, int index) {
    const Shape face = Shape().circle(kMid, 28);
    const bool angry = index == 8;
    icon::paintRaised(canvas, face, angry ? hex(0xFFA36B) : hex(0xFFE066),
                      angry ? hex(0xE0452B) : hex(0xF2A81D), 0.35f);
    switch (index) {
        case 0:
            canvas.fill(eyes(3.5f), kInk), canvas.fill(smile(15), kInk);
            break;
        case 1:
            canvas.fill(eyes(3.5f), kInk), canvas.fill(openMouth(), kInk);
            break;
        case 2:
            canvas.fill(closedEye({23, 24}).circle({41, 26}, 3.5f), kInk);
            canvas.fill(smile(15), kInk);
            break;
        case 3:
            canvas.fill(eyes(3.5f), kInk), canvas.fill(frown(), kInk);
            break;
        case 4:
            // The cut turns the mouth into a ring. It applies to the eyes as well, but they end at
            // y = 30.5 and the cut circle starts at 40.8.
            canvas.fill(eyes(4.5f).circle({32, 44}, 6).cut().circle({32, 44}, 3.2f), kInk);
            break;
        case 5:
            // The second eye matches closedEye({41, 24}), whose arc is centred 3 lower, at y = 27.
            canvas.fill(closedEye({23, 24}).add().stroke(
                            icon::arc({41, 27}, 5, kPi * 1.1f, kPi * 1.9f), 2.2f),
                        kInk);
            canvas.fill(openMouth(), kInk);
            // The tongue must follow the mouth to be seen. Its arc bottoms out at y = 50, level
            // with the mouth's.
            canvas.fill(Shape().poly(icon::arc({32, 43}, 7, 0.15f, kPi - 0.15f), 1), hex(0xE2574C));
            break;
        case 6:
            canvas.fill(heart({23, 24}, 5.5f), hex(0xE8313F)),
                canvas.fill(heart({41, 24}, 5.5f), hex(0xE8313F));
            canvas.fill(smile(15), kInk);
            break;
        case 7:
            // The bridge runs 2 units into both lenses, so the three rectangles read as one piece.
            canvas.fill(
                Shape().rect(12, 20, 30, 32, 5).rect(34, 20, 52, 32, 5).rect(28, 22, 36, 25),
                hex(0x1B1D24));
            canvas.fill(Shape().capsule({16, 23}, {22, 23}, 1.2f).capsule({38, 23}, {44, 23}, 1.2f),
                        hex(0x6B7386));
            canvas.fill(smile(14, 0.15f, 0.6f), kInk);
            break;
        case 8:
            canvas.fill(
                eyes(3.5f).capsule({16, 17}, {28, 21}, 2.2f).capsule({48, 17}, {36, 21}, 2.2f),
                kInk);
            canvas.fill(frown(), kInk);
            break;
        case 9:
            canvas.fill(eyes(3.5f), kInk), canvas.fill(smile(15), kInk);
            canvas.fill(Shape().capsule({36, 45}, {37, 49}, 5), hex(0xE2574C));
            break;
        case 10:
            canvas.fill(eyes(3.5f).capsule({22, 44}, {42, 44}, 2.2f), kInk);
            break;
        case 11:
            canvas.fill(eyes(3.5f), kInk), canvas.fill(frown(), kInk);
            // A tear: the triangle's half width of 3.5 at y = 37 is close to the circle's there,
            // sqrt(16 - 4) = 3.46, so the sides flow into the drop.
            canvas.fill(Shape().circle({22, 39}, 4).poly({{18.5f, 37}, {25.5f, 37}, {22, 30}}),
                        hex(0x4FB3FF));
            break;
        case 12:
            canvas.fill(closedEye({23, 24}).add().stroke(
                            icon::arc({41, 27}, 5, kPi * 1.1f, kPi * 1.9f), 2.2f),
                        kInk);
            canvas.fill(Shape().circle({32, 44}, 4).cut().circle({32, 44}, 1.6f), hex(0xC2344A));
            canvas.fill(heart({47, 42}, 4), hex(0xE8313F));
            break;
        case 13:
            canvas.fill(Shape().capsule({18, 27}, {28, 27}, 1.8f).capsule({36, 27}, {46, 27}, 1.8f),
                        kInk);
            canvas.fill(Shape().circle({32, 44}, 3.5f), kInk);
            canvas.fill(Shape().stroke({{44, 8}, {52, 8}, {44, 16}, {52, 16}}, 1.6f),
                        hex(0x4FB3FF));
            break;
        case 14:
            canvas.fill(eyes(3.5f), kInk);
            // The centre is shifted right and the arc stops just past its lowest point, which
            // leaves a smirk on one side.
            canvas.fill(Shape().stroke(icon::arc({36, 34}, 12, kPi * 0.1f, kPi * 0.55f), 2.4f),
                        kInk);
            break;
        default:
            canvas.fill(Shape().poly(icon::star({23, 26}, 7, 3)).poly(icon::star({41, 26}, 7, 3)),
                        hex(0xE8313F));
            canvas.fill(openMouth(), kInk);
            break;
    }
}

template <typename DrawCell>
Image paintSheet(const SheetLayout& layout, DrawCell draw) {
    Canvas canvas(layout.width(), layout.height(), 3);
    for (int i = 0; i < layout.count; ++i) {
        // With 4 columns of 64 pixels, cell 6 is column 2 of row 1, at (128, 64). Nothing in this
        // loop clips a drawing to its cell, so shapes should keep within 0 to 64.
        const Vec2 origin{static_cast<float>((i % layout.columns) * layout.cell),
                          static_cast<float>((i / layout.columns) * layout.cell)};
        canvas.setTransform(static_cast<float>(layout.cell) / 64.0f, origin);
        draw(canvas, i);
    }
    return canvas.result();
}

}  // namespace

std::string SheetLayout::cellsJson() const {
    nlohmann::json cells = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        cells.push_back({(i % columns) * cell, (i / columns) * cell, cell, cell});
    // The inner pair starts with a string, so the library builds an object from it, while the four
    // numbers pushed above become an array such as [128,64,64,64].
    return nlohmann::json{{"cells", cells}}.dump() + "\n";
}

Image paintStatusSheet() {
    return paintSheet(kStatusSheet, statusMark);
}
Image paintSmileySheet() {
    return paintSheet(kSmileySheet, smiley);
}

}  // namespace artgen
