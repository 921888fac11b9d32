#pragma once

#include "picturebox.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <cmath>

// Compares a control drawn with and without the keyboard focus: the mark is
// a solid band of the mark colour along all four edges, as wide as the box
// says at the screen's ratio, and nothing inside the band changes, so the
// lettering, which the pictures keep inside their bevels, stays as it was.
// Returns what is wrong, or an empty text.
inline QString focusMarkFault(const QImage &marked, const QImage &plain)
{
    if (marked.size() != plain.size())
        return QStringLiteral("the mark changed the size");
    const qreal ratio = marked.devicePixelRatio();
    const int solid = int(std::floor(PictureBox::FocusMarkWidth * ratio));
    const int reach = int(std::ceil(PictureBox::FocusMarkWidth * ratio));
    const int w = marked.width(), h = marked.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int fromEdge = std::min({x, y, w - 1 - x, h - 1 - y});
            const QColor now(marked.pixel(x, y));
            const QColor before(plain.pixel(x, y));
            const QString at = QStringLiteral(" at %1,%2 of %3x%4").arg(x).arg(y).arg(w).arg(h);
            if (fromEdge < solid && now != PictureBox::FocusMarkColour)
                return QStringLiteral("the band is not solid") + at;
            if (fromEdge >= reach && now != before)
                return QStringLiteral("the mark reaches inside the band") + at;
        }
    return {};
}
