#pragma once

#include "boardgeometry.h"

#include <QByteArray>
#include <QImage>

class QPainter;

// The program's icon: the board's own land, shrunk onto a globe. The window
// icon and the icons of an installation (every size, and a scalable one) are
// all drawn from this one design, laid out on a 32 x 32 grid.
class AppIcon
{
public:
    static constexpr int DesignSize = 32;

    // The icon as a square picture of the given size in pixels.
    static QImage image(const BoardGeometry &board, int size);
    // The same design as an SVG document.
    static QByteArray svg(const BoardGeometry &board);

private:
    static QPainterPath land(const BoardGeometry &board);
    static void paint(QPainter &painter, const BoardGeometry &board);
};
