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
            state.outline.addPath(part);
            if (countsForCorner && projectedArea(LambertProjection::toMap(polygon.first())) >= minorPartPixels)
                state.mainBox = state.mainBox.isNull() ? part.boundingRect() : state.mainBox | part.boundingRect();
        }
        found[n] = found[n] || countsForCorner;
    }
    for (int n = 0; n < StateCount; ++n) {
        if (!found[n]) {
            if (error)
                *error = QStringLiteral("the map data has no state named %1").arg(StateCatalogue::stateName(n));
            return std::nullopt;
        }
        // A state whose first pixels fall left of or above its window corner
        // moves onto the corner, so that its window does not cut it.
        State &state = board.m_states[n];
        const QPoint corner = StateCatalogue::state(n).windowCorner;
        const QPoint first = firstCoveredPixel(state.mainBox);
        state.snap = QPoint(std::max(0, corner.x() - first.x()), std::max(0, corner.y() - first.y()));
        state.outline.translate(state.snap);
    }

    board.m_neighbours.setFillRule(Qt::OddEvenFill);
    for (const GeoFeature &feature : neighbours)
        for (const GeoPolygon &polygon : feature.polygons)
            board.m_neighbours.addPath(LambertProjection::toMapPath(polygon));
    return board;
}
