#pragma once

#include "mapraster.h"

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <vector>

// Writes each state's name (white, bold) and capital (small) on the labelled
// map. A label goes where it fits inside its state, as large as it fits; the
// small north-eastern states are labelled over the sea with a leader line.
class StateLabeller
{
public:
    explicit StateLabeller(const MapRaster &raster);

    void draw(QPainter &painter) const;

    struct Placement
    {
        QStringList nameLines;
        QFont nameFont;
        QFont capitalFont;
        QRect box;            // the whole label block, in map pixels
        QPoint leaderTo;      // where a leader line ends inside the state; null when none
    };
    Placement place(int n) const;

private:
    bool fitsInside(int n, const QRect &box) const;
    QPoint deepestPixel(int n) const;

    const MapRaster &m_raster;
    std::vector<int> m_depth;               // distance to the nearest pixel off the interior, in 1/3 px
    std::vector<std::vector<int>> m_inside; // per state: summed-area table of its interior
};
