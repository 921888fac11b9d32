#pragma once

#include "geofeature.h"

#include <QByteArray>

// Reads the polygons of a GeoJSON feature collection.
class GeoJsonReader
{
public:
    // One feature per entry, named after the given property. Geometries other
    // than Polygon and MultiPolygon are skipped.
    static QList<GeoFeature> read(const QByteArray &json, const QString &nameProperty);
};
