#pragma once

#include "boardgeometry.h"

#include <QImage>
#include <QRect>
#include <QSize>

// The board's map as pixels: which state each pixel belongs to, which pixels
// carry the dark outline, and each state's interior (its pixels off the
// outline). The interiors are the state windows' regions, so they never share
// a pixel and never touch across an outline. Drawn at a pixel ratio, every
// pixel is one of the finer pixels of the picture drawn at that ratio.
class MapRaster
{
public:
    static constexpr int NoState = -1;
    static constexpr QSize MapSize{775, 476};

    explicit MapRaster(const BoardGeometry &board, int ratio = 1);

    int ratio() const { return m_ratio; }

    int stateAt(QPoint pixel) const;        // NoState outside every state
    bool isOutline(QPoint pixel) const;     // drawn dark on the map
    double outlineCover(QPoint pixel) const; // 0..1, how much of the pixel the outline stroke covers
    bool isInterior(int n, QPoint pixel) const;

    // State n's interior in its window's coordinates: white on black, window-sized
    // (times the ratio).
    QImage interiorMask(int n) const;
    // Bounding box of state n's interior, in map pixels; only of the pixels
    // inside the given area when one is given.
    QRect interiorBounds(int n, const QRect &within = QRect()) const;

    // The stroke every outline is drawn with, also on the design pictures.
    static constexpr double OutlineWidth = 1.1;

private:
    int m_ratio;
    QImage m_labels;   // Grayscale8: 0 outside the states, n + 1 inside state n
    QImage m_cover;    // Grayscale8: the outline stroke's coverage
    QImage m_interior; // Grayscale8: n + 1 on interior pixels of state n
};
