/*
 * Turns a quantized TopoJSON topology into named features made of longitude/latitude polygons.
 * read() decodes the shared arc list once with decodeArcs. Then, for each geometry of the named
 * object, stitchPolygon gathers its rings, and stitchRing chains the referenced arcs into each
 * ring. All geometries index the same decoded arc list, so an arc shared by two features is
 * decoded only once.
 */
#include "topojsonreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Decodes every arc into absolute longitude/latitude points.
QList<QPolygonF> decodeArcs(const QJsonArray &arcs, const QJsonObject &transform)
{
    const QJsonArray scale = transform.value("scale").toArray();
    const QJsonArray translate = transform.value("translate").toArray();
    // A missing scale defaults to 1 and a missing translate to 0, which leaves the quantized
    // integers unchanged.
    const double sx = scale.at(0).toDouble(1.0), sy = scale.at(1).toDouble(1.0);
    const double tx = translate.at(0).toDouble(), ty = translate.at(1).toDouble();

    QList<QPolygonF> decoded;
    decoded.reserve(arcs.size());
    for (const QJsonValue &arc : arcs) {
        QPolygonF points;
        // Positions restart at zero for each arc and add up its deltas. For example, deltas [3,4]
        // then [2,-1] with scale 0.5 and translate 10 give x values of 11.5 and then 12.5.
        qint64 x = 0, y = 0;
        for (const QJsonValue &delta : arc.toArray()) {
            const QJsonArray d = delta.toArray();
            x += d.at(0).toInteger();
            y += d.at(1).toInteger();
            points << QPointF(x * sx + tx, y * sy + ty);
        }
        decoded << points;
    }
    return decoded;
}

// A ring is a chain of arcs; a negative index ~i runs arc i backwards. Each
// arc after the first repeats the previous arc's last point, which is dropped.
QPolygonF stitchRing(const QJsonArray &arcIndexes, const QList<QPolygonF> &arcs)
{
    QPolygonF ring;
    for (const QJsonValue &value : arcIndexes) {
        const int index = value.toInt();
        // QList::value yields an empty polygon for an out-of-range index. The ~ operator maps -1
        // to arc 0 and -3 to arc 2.
        QPolygonF arc = arcs.value(index >= 0 ? index : ~index);
        if (index < 0)
            std::reverse(arc.begin(), arc.end());
        if (!ring.isEmpty() && !arc.isEmpty())
            arc.removeFirst();
        ring << arc;
    }
    return ring;
}

GeoPolygon stitchPolygon(const QJsonArray &rings, const QList<QPolygonF> &arcs)
{
    GeoPolygon polygon;
    for (const QJsonValue &ring : rings)
        polygon << stitchRing(ring.toArray(), arcs);
    return polygon;
}

} // namespace

QList<GeoFeature> TopoJsonReader::read(const QByteArray &json, const QString &objectName)
{
    const QJsonObject topology = QJsonDocument::fromJson(json).object();
    if (topology.value("type").toString() != QLatin1String("Topology"))
        return {};
    const QList<QPolygonF> arcs =
        decodeArcs(topology.value("arcs").toArray(), topology.value("transform").toObject());

    QList<GeoFeature> features;
    const QJsonObject object = topology.value("objects").toObject().value(objectName).toObject();
    for (const QJsonValue &value : object.value("geometries").toArray()) {
        const QJsonObject geometry = value.toObject();
        GeoFeature feature;
        feature.name = geometry.value("properties").toObject().value("name").toString();
        const QString type = geometry.value("type").toString();
        const QJsonArray parts = geometry.value("arcs").toArray();
        // A geometry of any other type still produces a feature, just with no polygons.
        if (type == QLatin1String("Polygon")) {
            feature.polygons << stitchPolygon(parts, arcs);
        } else if (type == QLatin1String("MultiPolygon")) {
            for (const QJsonValue &part : parts)
                feature.polygons << stitchPolygon(part.toArray(), arcs);
        }
        features << feature;
    }
    return features;
}
