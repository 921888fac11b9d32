/*
 * Paints one name button at a pixel ratio: a vertical gradient face, a raised bevel, a dark rim
 * and centred lettering. coloursOf maps each Look to one of three fixed palettes, so the drawing
 * below is the same for every look.
 */
#include "namebuttonpainter.h"

#include "boardart.h"
#include "fittedfont.h"
#include "pixellines.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

struct Colours
{
    QColor top, bottom, text, light, shadow;
};

// Plain falls out of the switch, so any value outside the listed cases also gets the plain
// colours.
const Colours &coloursOf(NameButtonPainter::Look look)
{
    static const Colours plain{{232, 230, 226}, {196, 194, 190}, {20, 20, 24}, {255, 255, 255}, {120, 118, 114}};
    static const Colours right{{92, 196, 96}, {34, 128, 44}, {255, 255, 255}, {170, 236, 170}, {16, 70, 22}};
    static const Colours wrong{{222, 84, 76}, {150, 26, 26}, {255, 255, 255}, {250, 170, 160}, {86, 12, 12}};
    switch (look) {
    case NameButtonPainter::Look::Right: return right;
    case NameButtonPainter::Look::Wrong: return wrong;
    case NameButtonPainter::Look::Plain: break;
    }
    return plain;
}

} // namespace

QImage NameButtonPainter::paint(const QString &text, Look look, int ratio)
{
    const Colours &c = coloursOf(look);
    QImage button = BoardArt::canvas({Width, Height}, ratio);
    QPainter painter(&button);

    QLinearGradient face(0, 0, 0, Height);
    face.setColorAt(0, c.top);
    face.setColorAt(1, c.bottom);
    painter.fillRect(QRect(0, 0, Width, Height), face);

    // Raised bevel: lit top and left, shaded bottom and right, a dark rim.
    {
        // The bevel sits one pixel inside the rim that is drawn last around the edge. The lit
        // lines stop at Width - 3 and Height - 3, so the shaded lines own the lower-right corner.
        const PixelLines lines(painter, ratio);
        painter.setPen(c.light);
        painter.drawLine(1, 1, Width - 3, 1);
        painter.drawLine(1, 1, 1, Height - 3);
        painter.setPen(c.shadow);
        painter.drawLine(2, Height - 2, Width - 2, Height - 2);
        painter.drawLine(Width - 2, 2, Width - 2, Height - 2);
        painter.setPen(QColor(40, 40, 44));
        painter.drawRect(0, 0, Width - 1, Height - 1);
    }

    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(FittedFont::fit(text, TextRoom, 11, 9));
    painter.setPen(c.text);
    // Inset 3 pixels on each side to match TextRoom (Width - 6) and 1 pixel at the top and bottom,
    // which keeps the text inside the bevel.
    painter.drawText(QRect(3, 1, Width - 6, Height - 2), Qt::AlignCenter, text);
    return button;
}
