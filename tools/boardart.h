#pragma once

#include "boardgeometry.h"

#include <QImage>

// The small pictures of the board's and the dialogs' design.
class BoardArt
{
public:
    static QImage star();           // 10 x 9 yellow five-pointed star on black
    static QImage namePlate();      // 253 x 28 dark purple textured bar
    static QImage icon(const BoardGeometry &board); // 32 x 32 green map on a globe
    static QImage crossIcon();      // 32 x 32 yellow upright cross

    static constexpr QRgb NamePlateColour = 0xff503c50; // RGB 80, 60, 80
};
