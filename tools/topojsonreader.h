#pragma once

#include "geofeature.h"

#include <QByteArray>

// Reads the polygons of one object of a quantized TopoJSON topology (arcs
// delta-encoded and scaled by the topology's transform).
class TopoJsonReader
{
public:
    // Features of the named object, named after their "name" property.
    // Empty when the data is not such a topology.
    static QList<GeoFeature> read(const QByteArray &json, const QString &objectName);
};
