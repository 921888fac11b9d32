/*
 * Draws the board's small pictures at a pixel ratio. canvas() makes each picture ratio times
 * larger and marks the ratio on it, so painters draw in 1x units. namePlate() also writes device
 * pixels straight into its rows, while icon() leaves the drawing to AppIcon.
 */
#include "boardart.h"

#include "appicon.h"
#include "pixellines.h"
#include "statecatalogue.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

QImage BoardArt::canvas(QSize size, int ratio, QImage::Format format)
{
    // {10, 9} at ratio 3 gives 30 × 27 pixels.
    QImage image(size * ratio, format);
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage BoardArt::star(int ratio)
{
    QImage image = canvas({10, 9}, ratio);
    image.fill(Qt::black);
    QPolygonF points;
    const QPointF centre(5.0, 4.9);
    // Ten points every 36°, alternating radius 5.2 and 2.1 and starting straight up; the top tip
    // sits at y = 4.9 − 5.2 = −0.3.
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? 2.1 : 5.2;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 222, 0));
    painter.drawPolygon(points);
    return image;
}

QImage BoardArt::namePlate(int ratio)
{
    QImage image = canvas({253, 28}, ratio);
    image.fill(NamePlateColour);
    // A fixed seed: the build gives the same plate every time.
    QRandomGenerator grain(1987);
    for (int y = 0; y < image.height(); ++y) {
        // bounded(7) gives 0 to 6, so each row is shifted by −3 to 3.
        const int streak = int(grain.bounded(7)) - 3; // brushed, row by row
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // d lies in −7 to 7, so red and blue stay within 73 to 87 and green within 53 to 67.
            const int d = streak + int(grain.bounded(9)) - 4;
            row[x] = qRgb(std::clamp(80 + d, 0, 255), std::clamp(60 + d, 0, 255), std::clamp(80 + d, 0, 255));
        }
    }
    QPainter painter(&image);
    const PixelLines lines(painter, ratio);
    // w and h are in 1x units (253 × 28) at any ratio.
    const int w = image.width() / ratio, h = image.height() / ratio;
    // Light top and left edges with dark bottom and right edges make a raised bevel.
    painter.setPen(QColor(128, 104, 128));
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(0, 0, 0, h - 1);
    painter.setPen(QColor(44, 30, 44));
    painter.drawLine(1, h - 1, w - 1, h - 1);
    painter.drawLine(w - 1, 1, w - 1, h - 1);
    return image;
}

QImage BoardArt::icon(const BoardGeometry &board, int ratio)
{
    // Drawn at the ratio's own size from the one design, not scaled from 32 px.
    QImage image = AppIcon::image(board, AppIcon::DesignSize * ratio);
    // The ratio makes the larger picture count as 32 × 32.
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage BoardArt::crossIcon(int ratio)
{
    QImage image = canvas({32, 32}, ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath cross;
    // Half-unit edges put the 1-unit pen on whole pixels at 1x.
    cross.addRect(12.5, 2.5, 7, 27);   // upright
    cross.addRect(4.5, 9.5, 23, 7);    // cross beam, above the middle
    // simplified() merges both rectangles into one outline, so no pen line crosses where they
    // overlap.
    cross = cross.simplified();
    QLinearGradient gold(0, 0, 32, 32);
    gold.setColorAt(0, QColor(255, 240, 90));
    gold.setColorAt(1, QColor(230, 176, 0));
    painter.setPen(QPen(QColor(120, 80, 0), 1.0));
    painter.setBrush(gold);
    painter.drawPath(cross);
    return image;
}
