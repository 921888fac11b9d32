#pragma once

#include "boardgeometry.h"

#include <QImage>

// The small pictures of the board's and the dialogs' design, drawn at a pixel
// ratio (sizes given at 1x; a ratio of 2 draws them twice as fine).
class BoardArt
{
public:
    static QImage star(int ratio = 1);      // 10 x 9 yellow five-pointed star on black
    static QImage namePlate(int ratio = 1); // 253 x 28 dark purple textured bar
    static QImage icon(const BoardGeometry &board, int ratio = 1); // 32 x 32 green map on a globe
    static QImage crossIcon(int ratio = 1); // 32 x 32 yellow upright cross

    // An empty picture of a size at 1x, drawn on in those pixels at a ratio.
    static QImage canvas(QSize size, int ratio, QImage::Format format = QImage::Format_RGB32);

    static constexpr QRgb NamePlateColour = 0xff503c50; // RGB 80, 60, 80
};
