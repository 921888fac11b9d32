/*
 * Turns a GeoJSON feature collection into GeoFeatures: read walks the collection's features, takes
 * each name from the chosen property, and hands the ring arrays of each polygon to readPolygon,
 * which turns positions into (longitude, latitude) points.
 */
#include "geojsonreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

GeoPolygon readPolygon(const QJsonArray &rings)
{
    GeoPolygon polygon;
    for (const QJsonValue &ring : rings) {
        QPolygonF points;
        for (const QJsonValue &position : ring.toArray()) {
            const QJsonArray p = position.toArray();
            // Only the first two numbers of a position are kept, so an altitude is dropped; a
            // missing number reads as 0.
            points << QPointF(p.at(0).toDouble(), p.at(1).toDouble());
        }
        polygon << points;
    }
    return polygon;
}

} // namespace

QList<GeoFeature> GeoJsonReader::read(const QByteArray &json, const QString &nameProperty)
{
    QList<GeoFeature> features;
    // JSON that does not parse gives an empty object, and so an empty list.
    const QJsonObject collection = QJsonDocument::fromJson(json).object();
    for (const QJsonValue &value : collection.value("features").toArray()) {
        const QJsonObject object = value.toObject();
        const QJsonObject geometry = object.value("geometry").toObject();
        const QString type = geometry.value("type").toString();
        const QJsonArray coordinates = geometry.value("coordinates").toArray();

        GeoFeature feature;
        // A missing property gives an empty name.
        feature.name = object.value("properties").toObject().value(nameProperty).toString();
        if (type == QLatin1String("Polygon")) {
            feature.polygons << readPolygon(coordinates);
        } else if (type == QLatin1String("MultiPolygon")) {
            for (const QJsonValue &part : coordinates)
                feature.polygons << readPolygon(part.toArray());
        } else {
            // A skipped feature leaves no entry, so list positions need not match the input's
            // feature order.
            continue;
        }
        features << feature;
    }
    return features;
}
