#include "boardgeometry.h"

#include "geojsonreader.h"
#include "lambertprojection.h"
#include "statecatalogue.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <cmath>

#include "topojsonreader.h"

namespace {

// The District of Columbia is no state of the game; its land is drawn as
// Maryland's, out of which it was cut, so no hole shows between the two.
const QHash<QString, QString> &mergedInto()
{
    static const QHash<QString, QString> table{{"District of Columbia", "Maryland"}};
    return table;
}

// Where the board's layout departs from the projection by more than a
// snap: the map is eased there by a smooth local push that moves every
// outline alike, so neighbouring states keep their common border.
struct Easing
{
    QPointF centre; // map pixels
    QPointF push;   // at the centre, fading to nothing at the radii
    QPointF radii;
};
const Easing Easings[] = {
    // Virginia's window begins ~5 px east of its western tip (Lee County).
    {{579.2, 255.8}, {4.6, 0.0}, {26.0, 16.0}},
};

QPointF eased(QPointF point)
{
    for (const Easing &easing : Easings) {
        const QPointF d = point - easing.centre;
        const double t = std::pow(d.x() / easing.radii.x(), 2) + std::pow(d.y() / easing.radii.y(), 2);
        if (t < 1.0)
            point += easing.push * (1.0 - t) * (1.0 - t);
    }
    return point;
}

QPainterPath easedPath(QPainterPath path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF moved = eased(path.elementAt(i));
        path.setElementPositionAt(i, moved.x(), moved.y());
    }
    return path;
}

double projectedArea(const QPolygonF &ring)
{
    double twiceArea = 0;
    for (qsizetype i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        twiceArea += ring[j].x() * ring[i].y() - ring[i].x() * ring[j].y();
    return std::abs(twiceArea) / 2.0;
}

std::optional<QByteArray> readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

QPoint BoardGeometry::firstCoveredPixel(const QRectF &box)
{
    return {int(std::ceil(box.left() - 0.5)), int(std::ceil(box.top() - 0.5))};
}

std::optional<BoardGeometry> BoardGeometry::load(const QString &dataFolder, QString *error)
{
    const QDir folder(dataFolder);
    const auto states = readFile(folder.filePath("states-10m.json"), error);
    const auto neighbours = readFile(folder.filePath("neighbours-land.geo.json"), error);
    if (!states || !neighbours)
        return std::nullopt;
    return fromFeatures(TopoJsonReader::read(*states, "states"), GeoJsonReader::read(*neighbours, "A3"),
                        error);
}

std::optional<BoardGeometry> BoardGeometry::fromFeatures(const QList<GeoFeature> &states,
                                                         const QList<GeoFeature> &neighbours, QString *error)
{
    QHash<QString, int> numberOfName;
    for (int n = 0; n < StateCount; ++n)
        numberOfName.insert(StateCatalogue::stateName(n), n);

    BoardGeometry board;
    std::array<bool, StateCount> found{};
    const double minorPartPixels = MinorPartKm2 / LambertProjection::squareKmPerPixel();
    for (const GeoFeature &feature : states) {
        const int n = numberOfName.value(mergedInto().value(feature.name, feature.name), -1);
        if (n < 0)
            continue; // Alaska, Hawaii and the territories are not on the board
        State &state = board.m_states[n];
        state.outline.setFillRule(Qt::OddEvenFill);
        const bool countsForCorner = !mergedInto().contains(feature.name);
        for (const GeoPolygon &polygon : feature.polygons) {
            const QPainterPath part = LambertProjection::toMapPath(polygon);
            state.outline.addPath(easedPath(part));
            if (countsForCorner && projectedArea(LambertProjection::toMap(polygon.first())) >= minorPartPixels)
                state.mainBox = state.mainBox.isNull() ? part.boundingRect() : state.mainBox | part.boundingRect();
        }
        found[n] = found[n] || countsForCorner;
    }
    for (int n = 0; n < StateCount; ++n)
        if (!found[n]) {
            if (error)
                *error = QStringLiteral("the map data has no state named %1").arg(StateCatalogue::stateName(n));
            return std::nullopt;
        }

    board.m_neighbours.setFillRule(Qt::OddEvenFill);
    for (const GeoFeature &feature : neighbours)
        for (const GeoPolygon &polygon : feature.polygons)
            board.m_neighbours.addPath(easedPath(LambertProjection::toMapPath(polygon)));
    return board;
}

void BoardGeometry::snapOntoCorners(const std::array<QPoint, 48> &firstInteriorPixels)
{
    for (int n = 0; n < StateCount; ++n) {
        State &state = m_states[n];
        const QPoint corner = StateCatalogue::state(n).windowCorner;
        const QPoint first = firstInteriorPixels[n];
        const QPoint snap(std::max(0, corner.x() - first.x()), std::max(0, corner.y() - first.y()));
        state.outline.translate(snap);
        state.snap += snap;
    }
}
