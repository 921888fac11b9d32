#pragma once

#include "boardgeometry.h"
#include "mapraster.h"

#include <QImage>

// Draws the board's map pictures from the projected outlines. Every picture
// shares the outline pixels of the raster, so the state windows, the plain
// map and the labelled map line up pixel for pixel. Drawn from a raster at a
// higher ratio, the pictures are that many times larger; their tints and
// labels are placed on the 1x layout, so every ratio shows the same map.
class MapPainter
{
public:
    MapPainter(const BoardGeometry &board, const MapRaster &raster);
    MapPainter(const BoardGeometry &board, const MapRaster &raster, const MapRaster &layout);

    // 775 x 476: light-grey states with dark outlines, blue sea, dark-purple neighbours.
    QImage plainMap() const;
    // 774 x 475: each state tinted, with its name and capital written on it.
    QImage labelledMap() const;
    // The same with labels already placed on the 1x layout.
    QImage labelledMap(const class StateLabeller &labels) const;
    // The plain map with every state's region coloured at its window corner and
    // the capital stars on top, to look at the board without running the game.
    QImage boardPreview(const QImage &star) const;

    static constexpr QRgb OutlineColour = 0xff2a2530;

private:
    QImage baseMap(QSize size, const std::array<QColor, 48> &stateFill) const;
    void drawOutlines(QImage &map) const;

    const BoardGeometry &m_board;
    const MapRaster &m_raster;
    const MapRaster &m_layout; // 1x: where tints and labels go
};
