#pragma once

#include "geofeature.h"

#include <QPainterPath>
#include <QPointF>

// The board's projection: Lambert azimuthal equal-area on a sphere centred on
// 100 deg W 45 deg N, scaled and placed so that every state lands on its
// window corner of the state catalogue.
class LambertProjection
{
public:
    // Map pixel of a (longitude, latitude) point in degrees.
    static QPointF toMap(QPointF lonLat);
    static QPolygonF toMap(const QPolygonF &lonLat);
    // Outer ring and holes of a polygon as one odd-even filled path.
    static QPainterPath toMapPath(const GeoPolygon &polygon);

    // Ground area of one square map pixel; the projection keeps areas.
    static double squareKmPerPixel();
};
