/*
 * Draws the state map for the look-back windows from two pictures and the StateAreas it is given.
 * readFor() must run before any drawing so that m_map and m_star hold pictures. It reads them
 * again only when the ratio changes. Fills and outlines come straight from the area rectangles in
 * map pixels.
 */
#include "statemapdrawing.h"

#include "boardpictures.h"
#include "statecatalogue.h"

#include <QImage>
#include <QPainter>

StateMapDrawing::StateMapDrawing(const StateAreas &areas)
    : m_areas(areas)
{
}

bool StateMapDrawing::readFor(qreal devicePixelRatio)
{
    // m_ratio starts at 0, so the first call with any nonzero ratio reads the pictures.
    if (devicePixelRatio == m_ratio)
        return false;
    m_ratio = devicePixelRatio;
    m_map = BoardPictures::design(QStringLiteral(":/art/map.png"), m_ratio);
    // The board cuts the star out of its black ground with its window's
    // shape; here its black ground is left out.
    QImage star = BoardPictures::design(QStringLiteral(":/art/star.png"), m_ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < star.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(star.scanLine(y));
        // Every pure black pixel becomes fully transparent, so only the star's non-black pixels
        // cover what was painted before it.
        for (int x = 0; x < star.width(); ++x)
            if (qRed(line[x]) == 0 && qGreen(line[x]) == 0 && qBlue(line[x]) == 0)
                line[x] = qRgba(0, 0, 0, 0);
    }
    m_star = QPixmap::fromImage(star);
    return true;
}

void StateMapDrawing::drawMap(QPainter &painter) const
{
    painter.drawPixmap(QRect(QPoint(0, 0), StateAreas::MapSize), m_map);
}

void StateMapDrawing::fill(QPainter &painter, int state, const QColor &colour) const
{
    for (const QRect &part : m_areas.area(state))
        painter.fillRect(part, colour);
}

void StateMapDrawing::drawStar(QPainter &painter, int state) const
{
    painter.drawPixmap(QRect(StateCatalogue::state(state).starCorner, QSize(StateCatalogue::StarWidth, StateCatalogue::StarHeight)),
                       m_star);
}

QPainterPath StateMapDrawing::outline(int state) const
{
    QPainterPath path;
    path.addRegion(m_areas.area(state));
    // simplified() merges the region's rectangles into one path, without the inner edges between
    // neighbouring rectangles.
    return path.simplified();
}
