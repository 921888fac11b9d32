/*
 * Paints the main menu's pictures at a pixel ratio: the background with title, subtitle, rule and
 * logo, the raised or pressed game and erase buttons, and the option check box. Each picture comes
 * from BoardArt::canvas given its 1x size and the ratio, and all drawing below uses 1x
 * coordinates. Both button kinds share bevelledButton and differ only in size, colours and the
 * font FittedFont::fit chooses for the text's room. The bevels and the box frame are drawn inside
 * a PixelLines scope so that they cover the same pixels at every ratio.
 */
#include "menuart.h"

#include "boardart.h"
#include "fittedfont.h"
#include "menubackdrop.h"
#include "pixellines.h"
#include "statecatalogue.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

// Pixel size, not point size, so the lettering has a fixed height in picture pixels; the family
// defaults to the serif used for the title.
QFont titleFont(int pixelSize, bool bold, const QString &family = QStringLiteral("DejaVu Serif"))
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Text with a soft drop shadow, centred in a rectangle.
void drawShadowedText(QPainter &painter, const QRectF &rect, const QString &text, const QColor &colour, int depth)
{
    // The shadow goes first, offset by depth down and right in a translucent dark blue, so the
    // text drawn over it hides it except along its lower-right edge.
    painter.setPen(QColor(20, 22, 70, 160));
    painter.drawText(rect.translated(depth, depth), Qt::AlignCenter, text);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, text);
}

// The maker's mark: the board's own map on a small globe with the maker's name.
void drawLogo(QPainter &painter, const BoardGeometry &board, QPointF centre)
{
    // save/restore brackets the clip and the transform set below, so the name under the globe is
    // drawn unclipped in menu coordinates.
    painter.save();
    // The gradient's centre sits 12 pixels up and left of the globe's centre, so the sea brightens
    // toward the top left.
    QRadialGradient sea(centre - QPointF(12, 12), 48);
    sea.setColorAt(0, QColor(118, 160, 236));
    sea.setColorAt(1, QColor(30, 44, 130));
    painter.setPen(QPen(QColor(235, 238, 255), 2.0));
    painter.setBrush(sea);
    painter.drawEllipse(centre, 34, 34);

    QPainterPath globe;
    // The clip's radius is one less than the rim's, so the map stops at the inner edge of the
    // 2-pixel rim drawn at radius 34.
    globe.addEllipse(centre, 33, 33);
    painter.setClipPath(globe);
    // The scale of 90/775, about 0.116, shrinks the 775 x 476 map to 90 by about 55 pixels, with
    // its top-left corner 44 left of and 22 above the centre.
    painter.translate(centre + QPointF(-44, -22));
    painter.scale(90.0 / 775.0, 90.0 / 775.0);
    QPainterPath land;
    for (int n = 0; n < StateCount; ++n)
        land.addPath(board.state(n).outline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(118, 210, 110));
    // The neighbouring land goes down first, so the states' fill covers any overlap with it.
    painter.drawPath(board.neighbours());
    painter.setBrush(QColor(250, 236, 150));
    painter.drawPath(land);
    painter.restore();

    // Back in menu coordinates: a 140 x 18 strip starting 38 below the centre, just under the rim
    // at radius 34.
    painter.setFont(titleFont(13, true, QStringLiteral("Liberation Sans")));
    drawShadowedText(painter, QRectF(centre.x() - 70, centre.y() + 38, 140, 18), QStringLiteral("TARVOLO GAMES"),
                     QColor(235, 238, 255), 1);
}

// Face of a raised or pressed button: a gradient, a bevel, centred text.
QImage bevelledButton(QSize size, const QString &text, bool pressed, QColor light, QColor dark, const QFont &font,
                      int ratio)
{
    // A pressed face swaps the gradient's ends and the bevel's colours, so the face is darker at
    // the top and the lit edge becomes the shaded one.
    QImage image = BoardArt::canvas(size, ratio);
    QPainter painter(&image);
    QLinearGradient face(0, 0, 0, size.height());
    face.setColorAt(0, pressed ? dark : light);
    face.setColorAt(1, pressed ? light : dark);
    painter.fillRect(QRect(QPoint(), size), face);

    const QColor hi = pressed ? QColor(16, 20, 70) : QColor(190, 200, 255);
    const QColor lo = pressed ? QColor(150, 160, 240) : QColor(16, 20, 70);
    // r and b are the last column and row. The lit lines take row 0 and column 0 in full, while
    // the shaded ones start at 1, so all three outer corners belong to the lit edges.
    const int r = size.width() - 1, b = size.height() - 1;
    {
        // The scope ends before the text, so the half-pixel shift applies only to the bevel lines.
        const PixelLines lines(painter, ratio);
        painter.setPen(hi);
        painter.drawLine(0, 0, r, 0);
        painter.drawLine(0, 0, 0, b);
        painter.setPen(lo);
        painter.drawLine(1, b, r, b);
        painter.drawLine(r, 1, r, b);
    }

    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    // Pressed text moves one pixel down and right, which, together with the swapped bevel, reads
    // as the face sinking in.
    const int shift = pressed ? 1 : 0;
    drawShadowedText(painter, QRectF(shift, shift, size.width(), size.height()), text, Qt::white, 1);
    return image;
}

} // namespace

// The fill comes first, so the places the header leaves undrawn (buttons, options frame, web link)
// keep the backdrop colour.
QImage MenuArt::background(const BoardGeometry &board, int ratio)
{
    QImage image = BoardArt::canvas({609, 472}, ratio);
    image.fill(MenuBackdrop::Colour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The title band above the game buttons (they start at y = 123).
    painter.setFont(titleFont(58, true));
    drawShadowedText(painter, QRectF(0, 4, 609, 72), QStringLiteral("Tarvolo"), Qt::white, 3);
    painter.setFont(titleFont(22, false, QStringLiteral("Liberation Sans")));
    drawShadowedText(painter, QRectF(0, 76, 609, 32), QStringLiteral("Choose Your Game"), QColor(236, 238, 255), 2);
    painter.setPen(QPen(QColor(200, 206, 255, 150), 1.0));
    // At y = 110.5 a 1-pixel antialiased pen covers exactly row 110 instead of half of two rows.
    painter.drawLine(QPointF(190, 110.5), QPointF(419, 110.5));

    // Lower right, clear of the options frame (to y = 321) and the web link (from y = 434).
    drawLogo(painter, board, QPointF(520, 370));
    return image;
}

QImage MenuArt::button(const QString &text, bool pressed, int ratio)
{
    // The text gets 120 of the button's 132 pixels, leaving 6 on each side.
    return bevelledButton({132, 42}, text, pressed, QColor(104, 118, 236), QColor(36, 42, 140),
                          FittedFont::fit(text, 120, 16, 11), ratio);
}

QImage MenuArt::checkBox(bool crossed, int ratio)
{
    // A light square on all four edges, then a dark line inside along the top and left, so the box
    // looks sunken.
    QImage image = BoardArt::canvas({20, 20}, ratio);
    image.fill(QColor(46, 54, 150));
    QPainter painter(&image);
    {
        const PixelLines lines(painter, ratio);
        painter.setPen(QColor(180, 188, 250));
        painter.drawRect(0, 0, 19, 19);
        painter.setPen(QColor(28, 32, 100));
        painter.drawLine(1, 1, 18, 1);
        painter.drawLine(1, 1, 1, 18);
    }
    if (crossed) {
        // Antialiasing is switched on only for the cross. Its strokes join the corners of the
        // 5..15 square with round caps.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(5, 5), QPointF(15, 15));
        painter.drawLine(QPointF(15, 5), QPointF(5, 15));
    }
    return image;
}

QImage MenuArt::eraseButton(const QString &text, bool pressed, int ratio)
{
    // The text gets 88 of the 94 pixels, 3 on each side.
    return bevelledButton({94, 20}, text, pressed, QColor(98, 110, 226), QColor(40, 48, 150),
                          FittedFont::fit(text, 88, 11, 9), ratio);
}
