/*
 * Tests cDIBSectionRegion across several areas. Loading and saving region files covers the on-disk
 * layout and malformed input. Other tests cover loading from program or library resources,
 * building a region from the pixels of a cDIBSection that do not match a transparent colour, and
 * the list of windows whose mask the region sets. The helpers in the anonymous namespace build
 * file bytes, compare regions by pixels and give a slow reference for Create. init hands every
 * test slot a fresh temporary folder. Failures reported as RegionError are checked through
 * QVERIFY_RAISES for number, description and source.
 */
#include "cdibsection.h"
#include "cdibsectionregion.h"
#include "fileunion.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtEndian>

#include <initializer_list>
#include <random>

namespace {

// Every RegionError caught by QVERIFY_RAISES must name exactly this source.
const QString ErrorSource = QStringLiteral("tst_cdibsectionregion.cDIBSectionRegion");
// 255 + 65536 * 255 = 16711935: red 255, green 0, blue 255. This matches the qRgb(255, 0, 255)
// pixels that the test pictures use as transparent.
const qint32 Magenta = 255 + 65536 * 255; // red + 256 * green + 65536 * blue

// Runs the expression and fails the test if it returns normally. Otherwise it compares the caught
// RegionError's number, description and source. Only RegionError is caught, so any other exception
// leaves the test. The do-while(false) makes it one statement, so it can stand as the unbraced
// branch of the if/else in loadClearsShapesFirst.
#define QVERIFY_RAISES(expression, expectedNumber, expectedDescription)                                                \
    do {                                                                                                               \
        try {                                                                                                          \
            expression;                                                                                                \
            QFAIL("no error raised by " #expression);                                                                  \
        } catch (const RegionError &error) {                                                                           \
            QCOMPARE(error.number(), expectedNumber);                                                                  \
            QCOMPARE(error.description(), QString(expectedDescription));                                               \
            QCOMPARE(error.source(), ErrorSource);                                                                     \
        }                                                                                                              \
    } while (false)

// Writes each value as four little-endian bytes, in order. For example, longs({1, 2}) gives the
// eight bytes 01 00 00 00 02 00 00 00.
QByteArray longs(std::initializer_list<qint32> values)
{
    QByteArray bytes;
    for (qint32 value : values) {
        char little[4];
        qToLittleEndian(value, little);
        bytes.append(little, 4);
    }
    return bytes;
}

// A region file header; rectangle bytes default to 16 N, the bounding rectangle is left zero.
QByteArray header(qint32 count, qint32 type = 1, qint32 headerSize = 32, qint32 rectangleBytes = -1)
{
    // Field order is header size, type, count, rectangle bytes, then four bound values. For
    // example, header(2) gives {32, 1, 2, 32, 0, 0, 0, 0}, 32 bytes in all.
    return longs({headerSize, type, count, rectangleBytes < 0 ? 16 * count : rectangleBytes, 0, 0, 0, 0});
}

// An unopenable file and an empty file both come back as an empty array.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing QVERIFY or QCOMPARE here returns only from this helper. The test is marked failed, but
// the caller carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Two regions cover the same pixels exactly when their exclusive-or is empty, however each is
// split into rectangles.
bool samePixels(const QRegion &a, const QRegion &b)
{
    return a.xored(b).isEmpty();
}

QRegion plusShape()
{
    // Three bands in a 12 by 9 box, so rectCount() is 3 and a saved file is 32 + 16 * 3 = 80
    // bytes. The 12 by 9 box matches the geometry given to the plus widget in the hit test.
    return QRegion(4, 0, 4, 3) + QRegion(0, 3, 12, 3) + QRegion(4, 6, 4, 3);
}

// The region made the slow way: the full rectangle, each transparent column
// run taken out by exclusive-or.
QRegion columnRunRemoval(const QImage &image, QRgb transparent)
{
    // Starts opaque everywhere; each transparent run is then toggled off.
    QRegion region(0, 0, image.width(), image.height());
    for (int x = 0; x < image.width(); ++x) {
        int runTop = -1;
        // y runs up to height inclusive, so a run that reaches the last row is still closed. In
        // "runs reaching the bottom", column 2 is transparent on rows 3 to 5; at y = 6 the run
        // closes and QRegion(2, 3, 1, 3) is removed.
        for (int y = 0; y <= image.height(); ++y) {
            const bool isTransparent = y < image.height() && image.pixel(x, y) == transparent;
            if (isTransparent && runTop < 0)
                runTop = y;
            if (!isTransparent && runTop >= 0) {
                // Each run lies inside the starting rectangle and is toggled once, so exclusive-or
                // removes exactly those pixels.
                region ^= QRegion(x, runTop, 1, y - runTop);
                runTop = -1;
            }
        }
    }
    return region;
}

// A fixed seed gives the same picture on every run. Magenta appears twice in the colour table, so
// about half the pixels are transparent. The blue pixels and the near-magenta 255, 0, 254 must
// stay in the region.
QImage randomPicture(int width, int height, unsigned seed)
{
    std::mt19937 engine(seed);
    QImage image(width, height, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 255), qRgb(255, 0, 255), qRgb(0, 0, 255), qRgb(255, 0, 254)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[engine() % 4]);
    return image;
}

// Counts the mouse presses a widget receives, so the hit test can tell which widget took a click.
class ClickCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

// Qt Test calls init before every slot, so each slot works in its own empty temporary folder.
class TestCDIBSectionRegion : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void saveThenLoadGivesSameRegion_data();
    void saveThenLoadGivesSameRegion();
    void loadFromFile_data();
    void loadFromFile();
    void regionFilesGiveTheUnionOfTheirRectangles_data();
    void regionFilesGiveTheUnionOfTheirRectangles();
    void fileErrors_data();
    void fileErrors();
    void saveWithoutRegionRaisesAndKeepsFile();
    void saveReplacesExistingFile();
    void saveIntoMissingFolderRaises();

    void appliedBookkeeping();
    void applyingWithoutRegionClearsShapeButLists();
    void destroyKeepsListStorage();
    void destroyedWindowIsNeverTouched();
    void loadClearsShapesFirst_data();
    void loadClearsShapesFirst();
    void shapedWindowIsHitAndDrawnOnlyInsideRegion();

    void createMatchesColumnRunRemoval_data();
    void createMatchesColumnRunRemoval();
    void createReadsColourAsRedGreenBlue();
    void createSaveLoad_data();
    void createSaveLoad();
    void createClearsShapedWindows();

    void loadFromProgramResources_data();
    void loadFromProgramResources();
    void loadFromLibrary_data();
    void loadFromLibrary();
    void resourceErrors_data();
    void resourceErrors();

private:
    // Joins a name onto the current test's temporary folder.
    QString path(const QString &name) const { return m_folder->filePath(name); }
    // Replaced in each init; the previous QTemporaryDir is destroyed and, by default, removes its
    // folder and files.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestCDIBSectionRegion::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestCDIBSectionRegion::saveThenLoadGivesSameRegion_data()
{
    QTest::addColumn<QRegion>("region");
    QTest::newRow("one rectangle") << QRegion(2, 3, 10, 10);
    QTest::newRow("plus") << plusShape();
    QTest::newRow("ellipse") << QRegion(0, 0, 40, 30, QRegion::Ellipse);
    QTest::newRow("apart, negative") << (QRegion(-50, -20, 10, 5) + QRegion(100, 300, 7, 9) + QRegion(-50, 300, 3, 3));
}

void TestCDIBSectionRegion::saveThenLoadGivesSameRegion()
{
    QFETCH(QRegion, region);
    const QString file = path("shape.rgn");
    // The object first holds a different region, so the next load must replace it rather than add
    // to it.
    writeFile(path("other.rgn"), header(1) + longs({0, 0, 5, 5}));
    cDIBSectionRegion source;
    QVERIFY(source.LoadFromFile(path("other.rgn")));
    QVERIFY(samePixels(source.region(), QRegion(0, 0, 5, 5)));

    // Give the object the region through a file written by regionData, then save it.
    writeFile(file, cDIBSectionRegion::regionData(region));
    QVERIFY(source.LoadFromFile(file));
    QVERIFY(source.Save(path("saved.rgn")));

    const QByteArray bytes = fileContents(path("saved.rgn"));
    const qint32 count = region.rectCount();
    // A 32-byte header plus 16 bytes per rectangle; for example, the plus gives 32 + 48 = 80
    // bytes.
    QCOMPARE(bytes.size(), 32 + 16 * count);
    const QRect bounds = region.boundingRect();
    // Bounds are stored as left, top, right, bottom with right and bottom exclusive. The rectangle
    // (2, 3, 10, 10) is written as 2, 3, 12, 13.
    QCOMPARE(bytes.left(32), longs({32, 1, count, 16 * count, bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                                    bounds.top() + bounds.height()}));
    // Bands from top to bottom, left to right within a band, no overlap.
    for (qint32 i = 1; i < count; ++i) {
        // Each rectangle is left, top, right, bottom at offsets 0, 4, 8 and 12.
        const char *previous = bytes.constData() + 32 + 16 * (i - 1);
        const char *current = previous + 16;
        const qint32 previousTop = qFromLittleEndian<qint32>(previous + 4);
        const qint32 top = qFromLittleEndian<qint32>(current + 4);
        // Within a band, rectangles share a bottom and each starts strictly right of the previous
        // right edge, so touching rectangles must already be merged. A new band starts at or below
        // the previous bottom.
        if (top == previousTop) {
            QCOMPARE(qFromLittleEndian<qint32>(current + 12), qFromLittleEndian<qint32>(previous + 12));
            QVERIFY(qFromLittleEndian<qint32>(current) > qFromLittleEndian<qint32>(previous + 8));
        } else {
            QVERIFY(top >= qFromLittleEndian<qint32>(previous + 12));
        }
    }

    cDIBSectionRegion loaded;
    QVERIFY(loaded.LoadFromFile(path("saved.rgn")));
    QVERIFY(loaded.holdsRegion());
    // An exact comparison, not only by pixels: the loaded region must equal the one saved.
    QCOMPARE(loaded.region(), region);
}

void TestCDIBSectionRegion::loadFromFile_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("formsRegion");
    QTest::addColumn<QRegion>("expected");

    // Left 2, top 3, right 12, bottom 13, which is QRegion(2, 3, 10, 10).
    const QByteArray square = longs({2, 3, 12, 13});
    QTest::newRow("one rectangle") << header(1) + square << true << QRegion(2, 3, 10, 10);
    QTest::newRow("header only") << header(0) << true << QRegion();
    // A rectangle-bytes field of 0 is accepted as well as 16 * count.
    QTest::newRow("rectangle bytes 0") << header(1, 1, 32, 0) + square << true << QRegion(2, 3, 10, 10);
    // Bytes after the last rectangle are ignored.
    QTest::newRow("bytes after the rectangles") << header(1) + square + longs({7, 7}) << true << QRegion(2, 3, 10, 10);
    // (5, 5, 5, 9) has zero width and (8, 12, 9, 8) has its bottom above its top; both add no
    // pixels.
    QTest::newRow("empty rectangles add nothing")
        << header(3) + longs({0, 0, 10, 10, 5, 5, 5, 9, 8, 12, 9, 8}) << true << QRegion(0, 0, 10, 10);
    QTest::newRow("unsorted, overlapping") << header(2) + longs({5, 5, 15, 15, 0, 0, 10, 10}) << true
                                           << QRegion(5, 5, 10, 10) + QRegion(0, 0, 10, 10);
    QTest::newRow("overlapping in one band") << header(2) + longs({0, 0, 10, 4, 5, 0, 15, 4}) << true
                                             << QRegion(0, 0, 15, 4);
    QTest::newRow("touching in one band") << header(2) + longs({0, 0, 5, 4, 5, 0, 10, 4}) << true
                                          << QRegion(0, 0, 10, 4);
    QTest::newRow("bands overlapping") << header(2) + longs({0, 0, 10, 6, 2, 4, 8, 9}) << true
                                       << QRegion(0, 0, 10, 6) + QRegion(2, 4, 6, 5);

    // From here on, files load without an exception but form no region. LoadFromFile returns false
    // and the region stays empty.
    QTest::newRow("type 2") << header(1, 2) + square << false << QRegion();
    QTest::newRow("header size 40") << header(1, 1, 40) + square + longs({0, 0}) << false << QRegion();
    QTest::newRow("rectangle bytes 8") << header(1, 1, 32, 8) + square << false << QRegion();
    QTest::newRow("shorter than its rectangles") << header(2) + square << false << QRegion();
    QTest::newRow("rectangle cut short") << header(1) + square.left(12) << false << QRegion();
    QTest::newRow("shorter than a header") << header(0).left(31) << false << QRegion();
    // The count says 2147483647 rectangles against a 48-byte file; 16 times that count does not
    // fit in 32 bits.
    QTest::newRow("count 2^31 - 1") << header(0x7fffffff, 1, 32, 0) + square << false << QRegion();
    // All bits set reads as count -1.
    QTest::newRow("count 2^32 - 1") << header(-1, 1, 32, 0) + square << false << QRegion();
    // A right edge of 2^27 + 1 = 134217729 is rejected.
    QTest::newRow("coordinate beyond 2^27") << header(1) + longs({0, 0, (1 << 27) + 1, 10}) << false << QRegion();
}

void TestCDIBSectionRegion::loadFromFile()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, formsRegion);
    QFETCH(QRegion, expected);
    writeFile(path("test.rgn"), data);

    cDIBSectionRegion object;
    // The return value and holdsRegion must agree, and a failed load leaves no pixels.
    QCOMPARE(object.LoadFromFile(path("test.rgn")), formsRegion);
    QCOMPARE(object.holdsRegion(), formsRegion);
    QVERIFY(samePixels(object.region(), expected));
}

void TestCDIBSectionRegion::regionFilesGiveTheUnionOfTheirRectangles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("square") << "square.rgn";
    QTest::newRow("plus") << "plus.rgn";
    QTest::newRow("header only") << "headeronly.rgn";
    QTest::newRow("unmerged bands (found by fuzzing)") << "unmerged-bands.rgn";
}

void TestCDIBSectionRegion::regionFilesGiveTheUnionOfTheirRectangles()
{
    QFETCH(QString, fileName);
    // The sample files live in the folder named by REGION_DATA.
    const QString file = QStringLiteral(REGION_DATA "/") + fileName;
    const QByteArray bytes = fileContents(file);
    // At least a full 32-byte header must be present.
    QVERIFY(bytes.size() >= 32);

    // The expected region is worked out from the raw file bytes by unionOfFileRects, then compared
    // by pixels.
    const QRegion expected = unionOfFileRects(bytes);
    cDIBSectionRegion object;
    QVERIFY(object.LoadFromFile(file));
    QVERIFY(samePixels(object.region(), expected));

    // Written back, the file loads as the very same region.
    QVERIFY(object.Save(path("again.rgn")));
    cDIBSectionRegion again;
    QVERIFY(again.LoadFromFile(path("again.rgn")));
    QCOMPARE(again.region(), object.region());
}

void TestCDIBSectionRegion::fileErrors_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    // Each row pairs an error number with its exact description text.
    QTest::newRow("empty file") << "empty.rgn" << 62 << "Input past end of file";
    QTest::newRow("missing file") << "missing.rgn" << 53 << "File not found";
    QTest::newRow("missing folder") << "nowhere/missing.rgn" << 76 << "Path not found";
    QTest::newRow("folder") << "folder" << 75 << "Path/File access error";
}

void TestCDIBSectionRegion::fileErrors()
{
    QFETCH(QString, fileName);
    QFETCH(int, number);
    QFETCH(QString, description);
    // Every row sees the same setup: an empty file and a subfolder. The missing rows name paths
    // that are never created.
    writeFile(path("empty.rgn"), QByteArray());
    QVERIFY(QDir(m_folder->path()).mkdir("folder"));

    cDIBSectionRegion object;
    QVERIFY_RAISES(object.LoadFromFile(path(fileName)), number, description);
    // A load that raises leaves the object without a region.
    QVERIFY(!object.holdsRegion());
}

void TestCDIBSectionRegion::saveWithoutRegionRaisesAndKeepsFile()
{
    const QByteArray old = header(1) + longs({0, 0, 3, 3});
    writeFile(path("old.rgn"), old);
    cDIBSectionRegion object;
    // Save with no region raises 26010 before touching the target, so the old bytes survive.
    QVERIFY_RAISES(object.Save(path("old.rgn")), 26010, "No region to save");
    QCOMPARE(fileContents(path("old.rgn")), old);

    // A load that forms no region leaves the object empty too.
    writeFile(path("bad.rgn"), header(1, 2) + longs({0, 0, 3, 3}));
    // The type-2 file forms no region, so the object is still empty and Save raises again.
    QVERIFY(!object.LoadFromFile(path("bad.rgn")));
    QVERIFY_RAISES(object.Save(path("old.rgn")), 26010, "No region to save");
    QCOMPARE(fileContents(path("old.rgn")), old);
}

void TestCDIBSectionRegion::saveReplacesExistingFile()
{
    writeFile(path("plus.rgn"), cDIBSectionRegion::regionData(plusShape()));
    // The target starts at 1000 bytes, so Save must shorten it, not just overwrite the start.
    writeFile(path("target.rgn"), QByteArray(1000, 'x'));
    cDIBSectionRegion object;
    QVERIFY(object.LoadFromFile(path("plus.rgn")));
    QVERIFY(object.Save(path("target.rgn")));
    QCOMPARE(fileContents(path("target.rgn")), fileContents(path("plus.rgn")));
    // The plus has three rectangles: 32 + 48 = 80 bytes.
    QCOMPARE(fileContents(path("target.rgn")).size(), 32 + 16 * 3);
}

void TestCDIBSectionRegion::saveIntoMissingFolderRaises()
{
    writeFile(path("plus.rgn"), cDIBSectionRegion::regionData(plusShape()));
    cDIBSectionRegion object;
    QVERIFY(object.LoadFromFile(path("plus.rgn")));
    // Saving into a folder that does not exist raises 76, "Path not found".
    QVERIFY_RAISES(object.Save(path("nowhere/plus.rgn")), 76, "Path not found");
}

void TestCDIBSectionRegion::appliedBookkeeping()
{
    writeFile(path("plus.rgn"), cDIBSectionRegion::regionData(plusShape()));
    cDIBSectionRegion object;
    QVERIFY(object.LoadFromFile(path("plus.rgn")));
    QWidget first, second, third, stranger;

    // Applying the same window twice lists it once and sets its mask to the region.
    object.Applied(&first, true);
    object.Applied(&first, true);
    QCOMPARE(object.AppliedToCount(), 1);
    // hWndForIndex counts from 1.
    QCOMPARE(object.hWndForIndex(1), &first);
    // The one-argument Applied reports whether the window is listed.
    QVERIFY(object.Applied(&first));
    QVERIFY(samePixels(first.mask(), plusShape()));

    object.Applied(&second, true);
    object.Applied(&third, true);
    QCOMPARE(object.AppliedToCount(), 3);

    // Taking away a window never listed clears its shape and leaves the list alone.
    stranger.setMask(QRegion(0, 0, 2, 2));
    object.Applied(&stranger, false);
    QVERIFY(stranger.mask().isEmpty());
    QVERIFY(!object.Applied(&stranger));
    QCOMPARE(object.AppliedToCount(), 3);

    // Removing the middle entry moves third from index 3 to index 2.
    object.Applied(&second, false);
    QVERIFY(second.mask().isEmpty());
    QVERIFY(!object.Applied(&second));
    QCOMPARE(object.AppliedToCount(), 2);
    QCOMPARE(object.hWndForIndex(1), &first);
    QCOMPARE(object.hWndForIndex(2), &third);
    QVERIFY(samePixels(third.mask(), plusShape()));

    object.Applied(&first, false);
    object.Applied(&third, false);
    QCOMPARE(object.AppliedToCount(), 0);
    // Emptying the list keeps the region.
    QVERIFY(object.holdsRegion());
    // The last removal frees the list's storage.
    QVERIFY_RAISES(object.hWndForIndex(1), 9, "Subscript out of range");
}

void TestCDIBSectionRegion::applyingWithoutRegionClearsShapeButLists()
{
    cDIBSectionRegion object;
    QWidget window;
    window.setMask(QRegion(0, 0, 2, 2));
    // With no region, applying clears the window's mask yet still adds it to the list.
    object.Applied(&window, true);
    QVERIFY(window.mask().isEmpty());
    QCOMPARE(object.AppliedToCount(), 1);
    QCOMPARE(object.hWndForIndex(1), &window);
}

// Contrasts with appliedBookkeeping. After Destroy the count is 0, but indices 1 and 2 still
// answer with nullptr, while 0 and 3 raise 9.
void TestCDIBSectionRegion::destroyKeepsListStorage()
{
    writeFile(path("plus.rgn"), cDIBSectionRegion::regionData(plusShape()));
    cDIBSectionRegion object;
    QVERIFY(object.LoadFromFile(path("plus.rgn")));
    QWidget first, second;
    object.Applied(&first, true);
    object.Applied(&second, true);

    object.Destroy();
    QVERIFY(!object.holdsRegion());
    QCOMPARE(object.AppliedToCount(), 0);
    QVERIFY(first.mask().isEmpty());
    QVERIFY(second.mask().isEmpty());
    QCOMPARE(object.hWndForIndex(1), nullptr);
    QCOMPARE(object.hWndForIndex(2), nullptr);
    QVERIFY_RAISES(object.hWndForIndex(3), 9, "Subscript out of range");
    QVERIFY_RAISES(object.hWndForIndex(0), 9, "Subscript out of range");

    // A new window after Destroy starts the list afresh.
    object.Applied(&second, true);
    QCOMPARE(object.AppliedToCount(), 1);
    QCOMPARE(object.hWndForIndex(1), &second);
}

void TestCDIBSectionRegion::destroyedWindowIsNeverTouched()
{
    writeFile(path("plus.rgn"), cDIBSectionRegion::regionData(plusShape()));
    auto object = std::make_unique<cDIBSectionRegion>();
    QVERIFY(object->LoadFromFile(path("plus.rgn")));
    QWidget kept;
    auto *gone = new QWidget;
    object->Applied(gone, true);
    object->Applied(&kept, true);
    // Once the widget is deleted, its entry still counts but reads as nullptr.
    delete gone;

    QCOMPARE(object->AppliedToCount(), 2);
    QCOMPARE(object->hWndForIndex(1), nullptr);
    QCOMPARE(object->hWndForIndex(2), &kept);
    object->Applied(&kept, false);
    QCOMPARE(object->AppliedToCount(), 1);
    object->Applied(&kept, true);
    // The destructor clears kept's mask while passing over the entry for the deleted widget.
    object.reset(); // Destroy runs over the dead entry
    QVERIFY(kept.mask().isEmpty());
}

void TestCDIBSectionRegion::loadClearsShapesFirst_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("outcome"); // 1 region, 0 no region, -1 raises
    QTest::newRow("file with a region") << header(1) + longs({0, 0, 4, 4}) << 1;
    QTest::newRow("file without a region") << header(1, 2) + longs({0, 0, 4, 4}) << 0;
    QTest::newRow("empty file") << QByteArray() << -1;
}

void TestCDIBSectionRegion::loadClearsShapesFirst()
{
    QFETCH(QByteArray, data);
    QFETCH(int, outcome);
    // Every outcome, including a raised error, must clear the plus window's mask and empty the
    // list before the new file is judged.
    writeFile(path("plus.rgn"), cDIBSectionRegion::regionData(plusShape()));
    writeFile(path("next.rgn"), data);
    cDIBSectionRegion object;
    QVERIFY(object.LoadFromFile(path("plus.rgn")));
    QWidget window;
    object.Applied(&window, true);
    QVERIFY(!window.mask().isEmpty());

    if (outcome < 0)
        QVERIFY_RAISES(object.LoadFromFile(path("next.rgn")), 62, "Input past end of file");
    else
        QCOMPARE(object.LoadFromFile(path("next.rgn")), outcome == 1);
    QVERIFY(window.mask().isEmpty());
    QCOMPARE(object.AppliedToCount(), 0);
    // Only a file that forms a region leaves one held.
    QCOMPARE(object.holdsRegion(), outcome == 1);
}

void TestCDIBSectionRegion::shapedWindowIsHitAndDrawnOnlyInsideRegion()
{
    ClickCounter board;
    board.resize(120, 120);
    board.setPalette(QPalette(Qt::white));
    board.setAutoFillBackground(true);
    auto *plus = new ClickCounter(&board);
    // The child's 12 by 9 size matches the plus's bounding box, so the plus covers part of it.
    plus->setGeometry(10, 10, 12, 9);
    auto *nothing = new ClickCounter(&board);
    nothing->setGeometry(50, 50, 40, 40);
    for (QWidget *child : {static_cast<QWidget *>(plus), static_cast<QWidget *>(nothing)}) {
        child->setPalette(QPalette(Qt::red));
        child->setAutoFillBackground(true);
    }

    cDIBSectionRegion plusRegion, emptyRegion;
    QVERIFY(plusRegion.LoadFromFile(REGION_DATA "/plus.rgn"));
    // The header-only file holds a region that has no pixels.
    QVERIFY(emptyRegion.LoadFromFile(REGION_DATA "/headeronly.rgn"));
    QVERIFY(emptyRegion.holdsRegion());
    QVERIFY(emptyRegion.region().isEmpty());
    plusRegion.Applied(plus, true);
    emptyRegion.Applied(nothing, true);

    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QWindow *window = board.windowHandle();

    // Local point (6, 4) lies in the plus's middle band (0, 3, 12, 3).
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10 + 6, 10 + 4)); // centre of the plus
    QCOMPARE(plus->presses, 1);
    QCOMPARE(board.presses, 0);
    // Local point (1, 1) lies left of the top band (4, 0, 4, 3), so the click falls through to the
    // board.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10 + 1, 10 + 1)); // a corner outside the plus
    QCOMPARE(plus->presses, 1);
    QCOMPARE(board.presses, 1);
    // The empty-region child must take no click anywhere, so the board gets it.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(70, 70)); // the empty region takes no click
    QCOMPARE(nothing->presses, 0);
    QCOMPARE(board.presses, 2);

    // Red must appear exactly on the translated plus. Any red from the empty-region child, or
    // outside the plus, fails the pixel named in the message.
    const QImage picture = board.grab().toImage();
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) {
            const bool red = picture.pixelColor(x, y) == QColor(Qt::red);
            QVERIFY2(red == plusShape().translated(10, 10).contains(QPoint(x, y)),
                     qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    }
}

void TestCDIBSectionRegion::createMatchesColumnRunRemoval_data()
{
    QTest::addColumn<QImage>("picture");

    // Width 7 gives 21 pixel bytes per row with three bytes per pixel, not a multiple of four.
    QImage opaque(7, 5, QImage::Format_RGB32);
    opaque.fill(Qt::blue);
    QTest::newRow("no transparent pixel") << opaque;
    QImage clear(6, 4, QImage::Format_RGB32);
    clear.fill(Qt::magenta);
    QTest::newRow("all transparent") << clear;
    // Width 3 gives 9 pixel bytes per row.
    QTest::newRow("all transparent, width 3") << clear.copy(0, 0, 3, 4);
    // Column 2 on rows 3 to 5 and pixel (4, 5) form transparent runs that end on the last row, row
    // 5.
    QImage bottom = opaque.copy(0, 0, 5, 6);
    for (int y = 3; y < 6; ++y)
        bottom.setPixel(2, y, qRgb(255, 0, 255));
    bottom.setPixel(4, 5, qRgb(255, 0, 255));
    QTest::newRow("runs reaching the bottom") << bottom;
    QTest::newRow("random 37 x 23") << randomPicture(37, 23, 1);
    QTest::newRow("random 1 x 9") << randomPicture(1, 9, 2);
    QTest::newRow("random 13 x 1") << randomPicture(13, 1, 3);
    // A large picture with curved edges, so many rows are split into many rectangles. Width 306
    // gives 918 pixel bytes per row.
    QImage shape(306, 233, QImage::Format_RGB32);
    shape.fill(Qt::magenta);
    QPainter painter(&shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::darkGreen);
    painter.drawEllipse(20, 10, 250, 200);
    painter.drawRect(150, 100, 156, 133);
    painter.end();
    QTest::newRow("shape 306 x 233") << shape;
}

void TestCDIBSectionRegion::createMatchesColumnRunRemoval()
{
    QFETCH(QImage, picture);
    cDIBSection bitmap;
    bitmap.CreateFromPicture(picture);
    QCOMPARE(bitmap.Width(), picture.width());
    // Padding bytes after each row's last pixel must never count as a pixel.
    for (int row = 0; row < bitmap.Height(); ++row) {
        uchar *line = bitmap.DIBSectionBitsPtr() + row * bitmap.BytesPerScanLine();
        std::fill(line + 3 * bitmap.Width(), line + bitmap.BytesPerScanLine(), uchar(0x11));
    }

    cDIBSectionRegion object;
    object.Create(bitmap, Magenta);
    QVERIFY(object.holdsRegion());
    // A freshly created region has no windows listed.
    QCOMPARE(object.AppliedToCount(), 0);
    // Checked against the slow column-run reference, then pixel by pixel, then by bounds.
    QVERIFY(samePixels(object.region(), columnRunRemoval(picture, qRgb(255, 0, 255))));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            QCOMPARE(object.region().contains(QPoint(x, y)), picture.pixel(x, y) != qRgb(255, 0, 255));
    // The region never reaches outside the picture, and an empty region has an empty bounding box.
    QVERIFY(object.region().boundingRect().isEmpty()
            || QRect(0, 0, picture.width(), picture.height()).contains(object.region().boundingRect()));
}

void TestCDIBSectionRegion::createReadsColourAsRedGreenBlue()
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(10, 20, 30));
    picture.setPixel(1, 0, qRgb(30, 20, 10));
    cDIBSection bitmap;
    bitmap.CreateFromPicture(picture);
    cDIBSectionRegion object;
    // 10 + 256 * 20 + 65536 * 30 = 1971210, so red is the low byte. Pixel 0 (10, 20, 30) matches
    // and drops out; pixel 1, with the bytes reversed, stays.
    object.Create(bitmap, 10 + 256 * 20 + 65536 * 30);
    QVERIFY(samePixels(object.region(), QRegion(1, 0, 1, 1)));
}

void TestCDIBSectionRegion::createSaveLoad_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::newRow("random 40 x 30") << randomPicture(40, 30, 5);
    QImage clear(6, 4, QImage::Format_RGB32);
    clear.fill(Qt::magenta);
    QTest::newRow("all transparent") << clear;
}

void TestCDIBSectionRegion::createSaveLoad()
{
    QFETCH(QImage, picture);
    cDIBSection bitmap;
    bitmap.CreateFromPicture(picture);
    cDIBSectionRegion made;
    made.Create(bitmap, Magenta);
    QVERIFY(made.Save(path("made.rgn")));
    // An all-transparent picture gives no rectangles and a 32-byte file that still loads.
    QCOMPARE(QFileInfo(path("made.rgn")).size(), 32 + 16 * made.region().rectCount());

    cDIBSectionRegion loaded;
    QVERIFY(loaded.LoadFromFile(path("made.rgn")));
    QCOMPARE(loaded.region(), made.region());
}

void TestCDIBSectionRegion::createClearsShapedWindows()
{
    writeFile(path("plus.rgn"), cDIBSectionRegion::regionData(plusShape()));
    cDIBSectionRegion object;
    QVERIFY(object.LoadFromFile(path("plus.rgn")));
    QWidget window;
    object.Applied(&window, true);

    cDIBSection bitmap;
    // None of this 3 by 3 bitmap's pixels match Magenta, so the whole 3 by 3 square is the region.
    QVERIFY(bitmap.Create(3, 3));
    // Create clears the listed window's mask and empties the list before setting the new region.
    object.Create(bitmap, Magenta);
    QVERIFY(window.mask().isEmpty());
    QCOMPARE(object.AppliedToCount(), 0);
    QVERIFY(samePixels(object.region(), QRegion(0, 0, 3, 3)));
}

void TestCDIBSectionRegion::loadFromProgramResources_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QRegion>("expected");
    // The same resource is found by number or by the number written as text; a name works as well.
    QTest::newRow("number") << QVariant(101) << QRegion(2, 3, 10, 10);
    QTest::newRow("number as text") << QVariant(QStringLiteral("101")) << QRegion(2, 3, 10, 10);
    QTest::newRow("name") << QVariant(QStringLiteral("PLUS")) << plusShape();
    QTest::newRow("header only") << QVariant(102) << QRegion();
}

void TestCDIBSectionRegion::loadFromProgramResources()
{
    QFETCH(QVariant, id);
    QFETCH(QRegion, expected);
    cDIBSectionRegion object;
    QVERIFY(object.LoadFromResource(id));
    QVERIFY(samePixels(object.region(), expected));
}

void TestCDIBSectionRegion::loadFromLibrary_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QRegion>("expected");
    QTest::newRow("number") << QVariant(201) << plusShape();
    QTest::newRow("name") << QVariant(QStringLiteral("SQUARE")) << QRegion(2, 3, 10, 10);
}

void TestCDIBSectionRegion::loadFromLibrary()
{
    QFETCH(QVariant, id);
    QFETCH(QRegion, expected);
    // Loading twice checks that a library can be opened again after the first load is over.
    for (int attempt = 0; attempt < 2; ++attempt) {
        cDIBSectionRegion object;
        QVERIFY(object.LoadFromResource(id, REGION_LIBRARY));
        QVERIFY(samePixels(object.region(), expected));
    }
    // The library's resources are gone again once the call is over.
    QVERIFY(QDir(":/").entryList().filter("tarvolo-library").isEmpty());
}

void TestCDIBSectionRegion::resourceErrors_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    // A program resource that is missing raises 326 with the identifier in quotes. A missing
    // library resource raises 26014 with different wording.
    QTest::newRow("program lacks it") << QVariant(999) << QString() << 326
                                      << "Resource with identifier '999' not found";
    QTest::newRow("library lacks it") << QVariant(999) << REGION_LIBRARY << 26014
                                      << "Resource with ID 999 could not be found";
    // Id 101 exists only among the program's resources, so the library lookup does not fall back
    // to them.
    QTest::newRow("only the program has it") << QVariant(101) << REGION_LIBRARY << 26014
                                             << "Resource with ID 101 could not be found";
    // A library path that does not exist and a file that is not a library both raise 26013.
    QTest::newRow("no library file") << QVariant(201) << REGION_DATA "/missing.rcc" << 26013
                                     << "Can't open DLL for Resource Access";
    QTest::newRow("not a library") << QVariant(201) << REGION_DATA "/plus.rgn" << 26013
                                   << "Can't open DLL for Resource Access";
}

void TestCDIBSectionRegion::resourceErrors()
{
    QFETCH(QVariant, id);
    QFETCH(QString, library);
    QFETCH(int, number);
    QFETCH(QString, description);
    cDIBSectionRegion object;
    QVERIFY_RAISES(object.LoadFromResource(id, library), number, description);
    QVERIFY(!object.holdsRegion());
    // Even a failed library load leaves no library resources behind.
    QVERIFY(QDir(":/").entryList().filter("tarvolo-library").isEmpty());
}

// QTEST_MAIN supplies main. The .moc include is needed because this Q_OBJECT class is declared in
// a .cpp file.
QTEST_MAIN(TestCDIBSectionRegion)
#include "tst_cdibsectionregion.moc"
