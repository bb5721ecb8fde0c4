#pragma once

#include <string>

#include "Image.h"

namespace artgen {

// Square cells in rows, read left to right, top to bottom.
struct SheetLayout {
    int cell;
    int columns;
    int count;

    int width() const { return cell * columns; }
    int height() const { return cell * ((count + columns - 1) / columns); }
    // {"cells":[[x,y,w,h],...]}, the form the renderer reads beside the picture.
    std::string cellsJson() const;
};

constexpr SheetLayout kStatusSheet{64, 4, 4};
constexpr SheetLayout kSmileySheet{64, 4, 16};

// Chat rank marks: 0 moderator, 1 VIP, 2 and 3 administrator.
Image paintStatusSheet();
Image paintSmileySheet();

}  // namespace artgen
