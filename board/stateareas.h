#pragma once

#include <QPoint>
#include <QRegion>
#include <QSize>
#include <vector>
#include <array>

// Where each state lies on the map, in map pixels: its outline from the asset
// tree (StatesUp/n.rgn moved to its window corner) and its deepest point, the
// one farthest from its border, where arrows and leader lines point.
class StateAreas
{
public:
    static constexpr QSize MapSize{775, 476}; // the map picture, inside the board map's border

    // Reads the 48 region files; one that cannot be read ends the program
    // with a message naming it, as on the board.
    static StateAreas fromAssetTree();
    explicit StateAreas(const std::array<QRegion, 48> &areas);

    const QRegion &area(int n) const { return m_areas[n]; }
    QPoint deepestPoint(int n) const { return m_deepest[n]; }
    // The state owning a map pixel; -1 for none.
    int stateAt(const QPoint &pixel) const;
    // Distance in pixels (chamfer, rounded down) from the pixel to the nearest pixel of another state or none.
    int depthAt(const QPoint &pixel) const;

private:
    std::array<QRegion, 48> m_areas;
    std::array<QPoint, 48> m_deepest{};
    std::vector<qint8> m_owner;  // per pixel, row by row
    std::vector<int> m_depth;    // in thirds of a pixel
};
