#pragma once

#include <QList>
#include <QPolygonF>
#include <QString>

// One polygon of a map feature: the outer ring first, then its holes.
// Points are (longitude, latitude) in degrees until they are projected.
using GeoPolygon = QList<QPolygonF>;

// A named area of the map data: a state, or a neighbouring country.
struct GeoFeature
{
    QString name;
    QList<GeoPolygon> polygons;
};
