// The map data and the projection the whole board is drawn from.

#include "assetgenerator.h"
#include "boardgeometry.h"
#include "lambertprojection.h"
#include "statecatalogue.h"
#include "topojsonreader.h"

#include <QGuiApplication>
#include <QtTest>
#include <cmath>
#include <numbers>

class TestMapData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void projectsKnownPoints_data();
    void projectsKnownPoints();
    void keepsAreas();
    void decodesQuantizedArcs();
    void cornersLieOnTheStateOutlines();
    void statesFitTheirWindows();

private:
    // Loaded once in initTestCase and shared by the corner and window tests. If loading fails,
    // initTestCase fails and QtTest runs none of the other tests.
    std::optional<BoardGeometry> m_board;
};

void TestMapData::initTestCase()
{
    QString error;
    m_board = BoardGeometry::load(TARVOLO_SOURCE_DIR "/assets/geodata", &error);
    QVERIFY2(m_board, qPrintable(error));
}

void TestMapData::projectsKnownPoints_data()
{
    QTest::addColumn<QPointF>("lonLat");
    QTest::addColumn<QPointF>("pixel");
    // The projection's centre at longitude -100, latitude 45 maps to this pixel. Every row must
    // match to within 0.01 px on each axis.
    QTest::newRow("centre of the projection") << QPointF(-100, 45) << QPointF(342.1754, 126.4140);
    QTest::newRow("Denver") << QPointF(-104.99, 39.74) << QPointF(272.40, 219.89);
    // Due east and west of the centre meridian lie mirrored.
    QTest::newRow("Denver mirrored") << QPointF(-95.01, 39.74) << QPointF(2 * 342.1754 - 272.40, 219.89);
}

void TestMapData::projectsKnownPoints()
{
    QFETCH(QPointF, lonLat);
    QFETCH(QPointF, pixel);
    const QPointF projected = LambertProjection::toMap(lonLat);
    QVERIFY2(std::abs(projected.x() - pixel.x()) < 0.01 && std::abs(projected.y() - pixel.y()) < 0.01,
             qPrintable(QStringLiteral("(%1, %2)").arg(projected.x()).arg(projected.y())));
}

void TestMapData::keepsAreas()
{
    // Equal-area: a 2 x 2 degree cell covers the same ground wherever it lies.
    const double radiusKm = 6371.0088;
    // The cells lie in the northwest, the middle, the far south and the southeast, so distortion
    // anywhere on the board would show.
    for (const QPointF corner : {QPointF(-123, 46), QPointF(-101, 44), QPointF(-70, 25), QPointF(-82, 30)}) {
        const QPolygonF cell = LambertProjection::toMap(QPolygonF{corner, corner + QPointF(2, 0), corner + QPointF(2, 2),
                                                                  corner + QPointF(0, 2), corner});
        double twiceArea = 0;
        // The shoelace formula over the closed ring (the first corner repeated last) gives twice
        // the signed area in square pixels. Its sign depends on the ring's orientation, hence the
        // abs below.
        for (qsizetype i = 1; i < cell.size(); ++i)
            twiceArea += cell[i - 1].x() * cell[i].y() - cell[i].x() * cell[i - 1].y();
        const double mapKm2 = std::abs(twiceArea) / 2 * LambertProjection::squareKmPerPixel();
        const double lat = corner.y() * std::numbers::pi / 180;
        // This is the ground area of a longitude-latitude cell on a sphere: R² · Δλ · (sin φ2 −
        // sin φ1). For the cell at 44°N this is 40,589,750 · 0.034907 · 0.024681 ≈ 34,970 km².
        const double groundKm2 = radiusKm * radiusKm * (2 * std::numbers::pi / 180)
            * (std::sin(lat + 2 * std::numbers::pi / 180) - std::sin(lat));
        // The projected area must match the ground area to within 0.2%.
        QVERIFY2(std::abs(mapKm2 / groundKm2 - 1) < 0.002, qPrintable(QString::number(mapKm2 / groundKm2)));
    }
}

void TestMapData::decodesQuantizedArcs()
{
    // Two arcs closing a square; the second is used backwards (~1 = -2).
    const QByteArray topology = R"({"type":"Topology","transform":{"scale":[0.5,0.25],"translate":[-100,40]},
        "arcs":[[[0,0],[2,0],[0,4]],[[0,0],[0,4],[2,0]]],
        "objects":{"states":{"type":"GeometryCollection","geometries":[
            {"type":"Polygon","arcs":[[0,-2]],"properties":{"name":"Square"}},
            {"type":"MultiPolygon","arcs":[[[0]],[[1]]],"properties":{"name":"Two"}}]}}})";
    // The arcs' points are running sums, scaled by (0.5, 0.25) and shifted by (-100, 40). Arc 0
    // gives (-100,40), (-99,40), (-99,41). Arc 1 reversed gives (-99,41), (-100,41), (-100,40).
    // Joining them drops the shared point and yields the expected ring.
    const QList<GeoFeature> features = TopoJsonReader::read(topology, "states");
    QCOMPARE(features.size(), 2);
    QCOMPARE(features[0].name, QStringLiteral("Square"));
    QCOMPARE(features[0].polygons.size(), 1);
    const QPolygonF expected{{-100, 40}, {-99, 40}, {-99, 41}, {-100, 41}, {-100, 40}};
    // The first ring of polygons[0] is the outer ring.
    QCOMPARE(features[0].polygons[0].first(), expected);
    // The MultiPolygon keeps each of its two one-arc polygons separately.
    QCOMPARE(features[1].polygons.size(), 2);
    // A document without the named object yields an empty list, not an error.
    QVERIFY(TopoJsonReader::read(R"({"type":"FeatureCollection"})", "states").isEmpty());
}

void TestMapData::cornersLieOnTheStateOutlines()
{
    // The catalogue's window corners were laid out on this projection: each
    // lies on the top-left of its state's outline (small islands left out).
    // Virginia's corner sits east of the Census western tip.
    double sumSquares = 0, worst = 0;
    int worstState = -1;
    for (int n = 0; n < StateCount; ++n) {
        // The offset, in map pixels, between the top-left of the projected main outline and the
        // catalogue's window corner.
        const QPointF offset = m_board->state(n).mainBox.topLeft() - QPointF(StateCatalogue::state(n).windowCorner);
        // The limit uses the larger axis offset; the RMS figure in the log uses the full squared
        // distance.
        const double distance = std::max(std::abs(offset.x()), std::abs(offset.y()));
        sumSquares += QPointF::dotProduct(offset, offset);
        // State 43 gets a 5 px limit instead of 2.5 and is kept out of the worst-case figure.
        if (distance > worst && n != 43) {
            worst = distance;
            worstState = n;
        }
        const double allowed = n == 43 ? 5.0 : 2.5;
        QVERIFY2(distance <= allowed, qPrintable(QStringLiteral("%1 is %2 px off its corner")
                                                     .arg(StateCatalogue::stateName(n)).arg(distance)));
    }
    qInfo("corner residuals: RMS %.2f px, largest along an axis %.2f px (%s, Virginia left out)", std::sqrt(sumSquares / StateCount),
          worst, StateCatalogue::state(worstState).name);
}

void TestMapData::statesFitTheirWindows()
{
    // Snapped onto its corner, every state's interior lies inside its window,
    // moved by a pixel or two at most. Small islands may lie outside it.
    const AssetGenerator generator(*m_board);
    for (int n = 0; n < StateCount; ++n) {
        const QRect window(StateCatalogue::state(n).windowCorner,
                           QSize(StateCatalogue::StateWindowWidth, StateCatalogue::StateWindowHeight));
        const QPoint snap = generator.board().state(n).snap;
        // The main outline is moved by the snap, rounded outward to whole pixels and grown by one
        // pixel on each side. It is the area passed to interiorBounds, so parts far from the main
        // outline do not count.
        const QRect mainParts = generator.board().state(n).mainBox.translated(snap).toAlignedRect().adjusted(-1, -1, 1, 1);
        const QRect interior = generator.raster().interiorBounds(n, mainParts);
        QVERIFY2(interior.isValid() && window.contains(interior), StateCatalogue::state(n).name);
        // The snap may be at most 2 px on each axis.
        QVERIFY2(snap.x() <= 2 && snap.y() <= 2, StateCatalogue::state(n).name);
    }
}

int main(int argc, char *argv[])
{
    // A GUI application object exists for the whole run, created before qExec starts the tests.
    QGuiApplication app(argc, argv);
    TestMapData test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mapdata.moc"
