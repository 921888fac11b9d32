#pragma once

#include "geofeature.h"

#include <QPainterPath>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>

// The projected outlines of the board: the 48 states in map pixels, each
// snapped onto its window corner, and the neighbouring land.
class BoardGeometry
{
public:
    // Islands and exclaves smaller than this do not count for a state's corner.
    static constexpr double MinorPartKm2 = 1000.0;

    struct State
    {
        QPainterPath outline;  // every part, eased and snapped; odd-even filled
        QRectF mainBox;        // bounding box of the parts that count, as projected
        QPoint snap;           // whole pixels the outline was moved right and down
    };

    // Reads the vendored data folder (states-10m.json, neighbours-land.geo.json).
    // nullopt when a file is missing or a catalogue state is not in the data.
    static std::optional<BoardGeometry> load(const QString &dataFolder, QString *error = nullptr);
    // The same from already read features.
    static std::optional<BoardGeometry> fromFeatures(const QList<GeoFeature> &states,
                                                     const QList<GeoFeature> &neighbours,
                                                     QString *error = nullptr);

    const State &state(int n) const { return m_states[n]; }
    const QPainterPath &neighbours() const { return m_neighbours; }

    // Moves every state whose interior begins left of or above its window
    // corner by whole pixels onto the corner, so that its window does not cut it.
    void snapOntoCorners(const std::array<QPoint, 48> &firstInteriorPixels);

    // The first pixel column and row that a filled outline box covers
    // (pixels whose centres lie inside).
    static QPoint firstCoveredPixel(const QRectF &box);

private:
    std::array<State, 48> m_states;
    QPainterPath m_neighbours;
};
