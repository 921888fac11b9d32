/*
 * Rasterises the board's state outlines at a pixel ratio into three grayscale images: m_labels
 * holds each pixel's state number plus one (0 for none), m_cover the antialiased outline stroke,
 * and m_interior the labels not under the stroke, thinned so that two states' interiors never
 * touch. The constructor builds them in that order, since m_interior is read from the other two.
 * The queries look pixels up in raster pixels, and outside the image they return no state, no
 * outline or zero cover.
 */
#include "mapraster.h"

#include "statecatalogue.h"

#include <QPainter>
#include <algorithm>
#include <numeric>

namespace {

// A pixel at least this much under the outline stroke is an outline pixel.
constexpr int OutlineThreshold = 80; // of 255

} // namespace

MapRaster::MapRaster(const BoardGeometry &board, int ratio)
    : m_ratio(ratio)
    , m_labels(MapSize * ratio, QImage::Format_Grayscale8)
    , m_cover(MapSize * ratio, QImage::Format_Grayscale8)
{
    // The outlines are drawn in map pixels whatever the ratio.
    m_labels.setDevicePixelRatio(ratio);
    m_cover.setDevicePixelRatio(ratio);
    // Sizes in raster pixels: a 10 x 10 map at ratio 2 gives 20 x 20.
    const QSize size = MapSize * ratio;
    // States moved onto their corners are painted first, so that where a
    // moved state now overlaps a neighbour the neighbour keeps its pixels.
    std::array<int, StateCount> order;
    std::iota(order.begin(), order.end(), 0);
    // The states with the largest snap come first, so the rest paint over them; stable_sort keeps
    // catalogue order among equal shifts.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return board.state(a).snap.manhattanLength() > board.state(b).snap.manhattanLength();
    });

    m_labels.fill(0);
    {
        QPainter painter(&m_labels);
        painter.setPen(Qt::NoPen);
        // Grey n + 1 is the label, leaving 0 for no state. With no antialiasing each pixel gets
        // exactly one label.
        for (int n : order)
            painter.fillPath(board.state(n).outline, QColor(n + 1, n + 1, n + 1));
    }

    m_cover.fill(0);
    {
        QPainter painter(&m_cover);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        // A white stroke makes a pixel's grey the share of it that the antialiased stroke covers,
        // 0 to 255.
        painter.setPen(QPen(Qt::white, OutlineWidth));
        for (int n = 0; n < StateCount; ++n)
            painter.drawPath(board.state(n).outline);
    }

    m_interior = QImage(size, QImage::Format_Grayscale8);
    m_interior.fill(0);
    // A label is kept only where cover is below OutlineThreshold: cover 79 keeps it, cover 80
    // gives 0.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (!isOutline({x, y}))
                m_interior.scanLine(y)[x] = m_labels.constScanLine(y)[x];

    // Where two states' interiors still touch (a sharp corner of the stroke),
    // the pixel of the later state gives way, so an outline pixel parts them.
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = m_interior.scanLine(y);
        // Only the left and upper neighbours are checked, and cleared pixels become 0 in place, so
        // the pixel met later in row order gives way.
        const uchar *above = y > 0 ? m_interior.constScanLine(y - 1) : nullptr;
        for (int x = 0; x < size.width(); ++x) {
            const uchar here = row[x];
            if (!here)
                continue;
            const bool touchesLeft = x > 0 && row[x - 1] && row[x - 1] != here;
            const bool touchesAbove = above && above[x] && above[x] != here;
            // A label 3 right of a label 5 is cleared; a pixel next to outline (0) or to its own
            // state stays.
            if (touchesLeft || touchesAbove)
                row[x] = 0;
        }
    }
}

int MapRaster::stateAt(QPoint pixel) const
{
    if (!m_labels.rect().contains(pixel))
        return NoState;
    // Subtracting one undoes the +1 of painting, so a pixel with no state gives -1.
    return int(m_labels.constScanLine(pixel.y())[pixel.x()]) - 1;
}

bool MapRaster::isOutline(QPoint pixel) const
{
    // Pixels are raster pixels, already multiplied by the ratio.
    return m_cover.rect().contains(pixel) && m_cover.constScanLine(pixel.y())[pixel.x()] >= OutlineThreshold;
}

double MapRaster::outlineCover(QPoint pixel) const
{
    if (!m_cover.rect().contains(pixel))
        return 0.0;
    // The share of the pixel under the stroke, so 128 gives about 0.5; MapPainter blends the
    // outline colour by it below the threshold.
    return m_cover.constScanLine(pixel.y())[pixel.x()] / 255.0;
}

bool MapRaster::isInterior(int n, QPoint pixel) const
{
    return m_interior.rect().contains(pixel) && m_interior.constScanLine(pixel.y())[pixel.x()] == n + 1;
}

QImage MapRaster::interiorMask(int n) const
{
    // The window's corner and size are map pixels, scaled here to raster pixels; rows and columns
    // off the map stay black.
    const QPoint corner = StateCatalogue::state(n).windowCorner * m_ratio;
    QImage mask(StateCatalogue::StateWindowWidth * m_ratio, StateCatalogue::StateWindowHeight * m_ratio,
                QImage::Format_RGB32);
    mask.fill(Qt::black);
    const uchar label = uchar(n + 1);
    for (int y = 0; y < mask.height(); ++y) {
        const int mapY = corner.y() + y;
        if (mapY < 0 || mapY >= m_interior.height())
            continue;
        const uchar *interior = m_interior.constScanLine(mapY);
        QRgb *row = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            if (const int mapX = corner.x() + x; mapX >= 0 && mapX < m_interior.width() && interior[mapX] == label)
                row[x] = qRgb(255, 255, 255);
    }
    return mask;
}

QRect MapRaster::interiorBounds(int n, const QRect &within) const
{
    // A null within means the whole raster; otherwise it is clipped to the raster.
    const QRect area = within.isNull() ? m_interior.rect() : within & m_interior.rect();
    QRect bounds;
    // Each matching pixel widens the union; if no pixel matches, the result stays a null QRect.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (m_interior.constScanLine(y)[x] == n + 1)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}
