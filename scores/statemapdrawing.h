#pragma once

#include "stateareas.h"

#include <QColor>
#include <QPainterPath>
#include <QPixmap>

class QPainter;

// The map of the states as the windows that look back on play draw it (the
// review of a game, the player's progress): the plain map picture read for
// the ratio of the screen it is shown on, each state's area filled in a colour
// of its own, a capital's star, a state's outline. Drawn in map pixels; the
// painter may scale them.
class StateMapDrawing
{
public:
    explicit StateMapDrawing(const StateAreas &areas);

    const StateAreas &areas() const { return m_areas; }

    // Reads the pictures drawn for a screen of this device pixel ratio, unless
    // they were read for it already. True when they were read anew.
    bool readFor(qreal devicePixelRatio);
    // The ratio the pictures were read for; 0 before the first reading.
    qreal pictureRatio() const { return m_ratio; }

    void drawMap(QPainter &painter) const;
    void fill(QPainter &painter, int state, const QColor &colour) const;
    void drawStar(QPainter &painter, int state) const;
    QPainterPath outline(int state) const;

private:
    const StateAreas &m_areas;
    QPixmap m_map;
    QPixmap m_star;
    qreal m_ratio = 0;
};
