#include "statemapdrawing.h"

#include "boardpictures.h"
#include "statecatalogue.h"

#include <QPainter>

StateMapDrawing::StateMapDrawing(const StateAreas &areas)
    : m_areas(areas)
{
}

bool StateMapDrawing::readFor(qreal devicePixelRatio)
{
    if (devicePixelRatio == m_ratio)
        return false;
    m_ratio = devicePixelRatio;
    m_map = BoardPictures::design(QStringLiteral(":/art/map.png"), m_ratio);
    m_star = BoardPictures::design(QStringLiteral(":/art/star.png"), m_ratio);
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
    return path.simplified();
}
