// The asset tree and the design pictures as the build generated them.

#include "assetpaths.h"
#include "cdibsectionregion.h"
#include "clockart.h"
#include "fittedfont.h"
#include "mappainter.h"
#include "namebuttonpainter.h"
#include "statecatalogue.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The folder the asset tree is read from, fixed when the build sets this macro.
const QString ProgramFolder = QStringLiteral(TARVOLO_PROGRAM_FOLDER);
// The plain map's size in pixels. initTestCase checks map.png against it, and the owner table in
// regionsNeitherShareNorTouch is indexed by it.
const QSize MapSize(775, 476);

// An unreadable file gives an empty region rather than a failure here, so a missing outline shows
// up in regionsFitTheirWindows.
QRegion loadRegion(const QString &path)
{
    cDIBSectionRegion region;
    if (!region.LoadFromFile(path))
        return {};
    return region.region();
}

// State n's window in map pixels: its corner from the catalogue, with the window size every state
// shares.
QRect windowOf(int n)
{
    return {StateCatalogue::state(n).windowCorner,
            QSize(StateCatalogue::StateWindowWidth, StateCatalogue::StateWindowHeight)};
}

} // namespace

// Each slot checks one property of the installed asset files or the built-in pictures.
// initTestCase runs first and loads the state regions and the plain map that the other slots
// share.
class TestAssetTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFileExists();
    void regionsFitTheirWindows();
    void regionsNeitherShareNorTouch();
    void regionsLeaveTheOutlineVisible();
    void starsLieOnTheirStates();
    void starRegionIsTheStar();
    void regionFilesRoundTrip();
    void pressedStatesFillTheirRegions();
    void namesFitTheirButtons_data();
    void namesFitTheirButtons();
    void designPictures_data();
    void designPictures();
    void labelledMapLinesUpWithThePlainMap();
    void clockDigitsLineUpWithTheFace();

private:
    std::array<QRegion, StateCount> m_regions; // placed at their window corners
    QImage m_plainMap;
};

void TestAssetTree::initTestCase()
{
    // The button and pressed-state pictures are GIF files, so without a GIF reader their checks
    // would fail for a reason that has nothing to do with the assets.
    QVERIFY(QImageReader::supportedImageFormats().contains("gif"));
    // Each outline file holds its region relative to its own window. Translating it by the window
    // corner puts every region in map coordinates, so regions can be compared with each other and
    // with the map.
    for (int n = 0; n < StateCount; ++n)
        m_regions[n] = loadRegion(AssetPaths::pathBelow(ProgramFolder, AssetKind::StateOutline, n))
                           .translated(StateCatalogue::state(n).windowCorner);
    // RGB32 gives every pixel an opaque alpha, so pixel() values compare by colour alone.
    m_plainMap = QImage(":/art/map.png").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(m_plainMap.size(), MapSize);
}

void TestAssetTree::everyFileExists()
{
    struct Expected
    {
        AssetKind kind;
        bool capitalToo;
        QSize size; // pictures only
    };
    // Button pictures also come in a capital version. Pressed states and outlines have one file
    // per state. StateOutline has an invalid size, so only its existence is checked.
    const Expected kinds[] = {{AssetKind::PlainButton, true, {66, 21}},  {AssetKind::RightButton, true, {66, 21}},
                              {AssetKind::WrongButton, true, {66, 21}},  {AssetKind::PressedState, false, {306, 233}},
                              {AssetKind::StateOutline, false, {}}};
    for (const Expected &expected : kinds)
        for (int n = 0; n < StateCount; ++n)
            for (const bool capital : {false, true}) {
                if (capital && !expected.capitalToo)
                    continue;
                const QString path = AssetPaths::pathBelow(ProgramFolder, expected.kind, n, capital);
                QVERIFY2(QFileInfo::exists(path), qPrintable(path));
                // QImageReader reads the size from the header. QImage(path) then decodes the whole
                // picture, which catches a file whose header is right but whose data cannot be
                // read.
                if (expected.size.isValid())
                    QVERIFY2(QImageReader(path, "gif").size() == expected.size && !QImage(path).isNull(), qPrintable(path));
            }
    QVERIFY(QFileInfo::exists(QDir(ProgramFolder).filePath(AssetPaths::starOutlineRelativePath())));
    // Names are exact: no leading zeros, capital versions with a "b".
    QVERIFY(QFileInfo::exists(ProgramFolder + "/plain/7b.gif"));
    QVERIFY(QFileInfo::exists(ProgramFolder + "/StatesDown/12.gif"));
    // A zero-padded outline name must be absent.
    QVERIFY(!QFileInfo::exists(ProgramFolder + "/StatesUp/07.rgn"));
}

void TestAssetTree::regionsFitTheirWindows()
{
    for (int n = 0; n < StateCount; ++n) {
        const QString path = AssetPaths::pathBelow(ProgramFolder, AssetKind::StateOutline, n);
        QVERIFY2(!m_regions[n].isEmpty(), qPrintable(path));
        // Each outline must lie inside its own window's rectangle, and each outline file must be
        // smaller than 8 KiB.
        QVERIFY2(windowOf(n).contains(m_regions[n].boundingRect()), qPrintable(path));
        QVERIFY2(QFileInfo(path).size() < 8 * 1024, qPrintable(path));
    }
}

void TestAssetTree::regionsNeitherShareNorTouch()
{
    // Owner of each map pixel; neighbouring states keep a pixel of outline between them.
    QList<int> owner(MapSize.width() * MapSize.height(), -1);
    // First pass: each map pixel is marked with the state that covers it. The test fails as soon
    // as a second state claims a pixel that is already taken.
    for (int n = 0; n < StateCount; ++n)
        for (const QRect &rect : m_regions[n])
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    int &pixel = owner[y * MapSize.width() + x];
                    if (pixel != -1)
                        QFAIL(qPrintable(QStringLiteral("%1 and %2 share (%3, %4)")
                                             .arg(StateCatalogue::stateName(pixel), StateCatalogue::stateName(n)).arg(x).arg(y)));
                    pixel = n;
                }
    // Second pass: each pixel is compared with its right and lower neighbours. Two different
    // owners side by side, say owner 3 at (10, 5) and owner 4 at (11, 5), mean the states touch.
    // The bounds stop one short so that x + 1 and y + 1 stay inside the map.
    for (int y = 0; y + 1 < MapSize.height(); ++y)
        for (int x = 0; x + 1 < MapSize.width(); ++x) {
            const int here = owner[y * MapSize.width() + x];
            for (const int next : {owner[y * MapSize.width() + x + 1], owner[(y + 1) * MapSize.width() + x]})
                QVERIFY2(here == -1 || next == -1 || here == next, qPrintable(QStringLiteral("states touch at (%1, %2)").arg(x).arg(y)));
        }
}

void TestAssetTree::regionsLeaveTheOutlineVisible()
{
    int outlinePixels = 0;
    // No region pixel may be an outline pixel of the plain map, so filling a state never paints
    // over its border.
    for (int n = 0; n < StateCount; ++n)
        for (const QRect &rect : m_regions[n])
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    QVERIFY2(m_plainMap.pixel(x, y) != MapPainter::OutlineColour,
                             qPrintable(QStringLiteral("%1 covers the outline at (%2, %3)").arg(StateCatalogue::stateName(n)).arg(x).arg(y)));
    // Counting guards against a map with no outline colour at all, where the check above would
    // pass with nothing to find.
    for (int y = 0; y < MapSize.height(); ++y)
        for (int x = 0; x < MapSize.width(); ++x)
            outlinePixels += m_plainMap.pixel(x, y) == MapPainter::OutlineColour;
    QVERIFY(outlinePixels > 5000); // the outlines are there to be left visible
}

void TestAssetTree::starsLieOnTheirStates()
{
    // Dover lies near the bay shore; Delaware's star still touches its region
    // (1.4 px off), so no state needs an exception.
    for (int n = 0; n < StateCount; ++n) {
        // The star picture is 10 by 9 pixels, so the corner plus (5, 4) is its middle pixel.
        const QPoint centre = StateCatalogue::state(n).starCorner + QPoint(5, 4);
        double nearest = 1e9;
        for (const QRect &rect : m_regions[n]) {
            // The gap along each axis is 0 when the centre lies within the rectangle's span, else
            // the distance to the nearer side. For example, centre x 100 against left 103 and
            // right 120 gives dx 3.
            const double dx = std::max({rect.left() - centre.x(), 0, centre.x() - rect.right()});
            const double dy = std::max({rect.top() - centre.y(), 0, centre.y() - rect.bottom()});
            nearest = std::min(nearest, std::hypot(dx, dy));
        }
        // Passes when some rectangle of the state lies within 3 px of the star's centre. A centre
        // inside the region gives 0.
        QVERIFY2(nearest <= 3.0, qPrintable(QStringLiteral("%1's star is %2 px off").arg(StateCatalogue::stateName(n)).arg(nearest)));
    }
}

void TestAssetTree::starRegionIsTheStar()
{
    const QImage star = QImage(":/art/star.png").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(star.size(), QSize(10, 9));
    const QRegion region = loadRegion(QDir(ProgramFolder).filePath(AssetPaths::starOutlineRelativePath()));
    int starPixels = 0;
    for (int y = 0; y < star.height(); ++y)
        for (int x = 0; x < star.width(); ++x) {
            // The non-black star pixels must be exactly the region's pixels, in both directions,
            // in the star's own coordinates.
            const bool isStar = star.pixel(x, y) != qRgb(0, 0, 0);
            starPixels += isStar;
            QCOMPARE(region.contains(QPoint(x, y)), isStar);
        }
    // Keeps two empty matches from passing: the star must have more than 20 pixels, and its middle
    // pixel must be in the region.
    QVERIFY(starPixels > 20 && region.contains(QPoint(5, 4)));
}

void TestAssetTree::regionFilesRoundTrip()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList paths{QDir(ProgramFolder).filePath(AssetPaths::starOutlineRelativePath())};
    for (int n = 0; n < StateCount; ++n)
        paths << AssetPaths::pathBelow(ProgramFolder, AssetKind::StateOutline, n);
    for (const QString &path : paths) {
        cDIBSectionRegion loaded, reloaded;
        QVERIFY2(loaded.LoadFromFile(path), qPrintable(path));
        const QString copy = folder.filePath("copy.rgn");
        QVERIFY(loaded.Save(copy));
        QVERIFY(reloaded.LoadFromFile(copy));
        // Both the parsed region and the raw bytes must match, so Save writes exactly the format
        // of the asset files.
        QCOMPARE(reloaded.region(), loaded.region());
        QFile original(path), saved(copy);
        QVERIFY(original.open(QIODevice::ReadOnly) && saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), original.readAll());
    }
}

void TestAssetTree::pressedStatesFillTheirRegions()
{
    for (int n = 0; n < StateCount; ++n) {
        // Pressed pictures are window-sized, so the region is moved back from map to window
        // coordinates before the pixel-by-pixel comparison.
        const QImage block = QImage(AssetPaths::pathBelow(ProgramFolder, AssetKind::PressedState, n)).convertToFormat(QImage::Format_RGB32);
        const QRegion region = m_regions[n].translated(-StateCatalogue::state(n).windowCorner);
        QSet<QRgb> shades;
        for (int y = 0; y < block.height(); ++y)
            for (int x = 0; x < block.width(); ++x) {
                // Black counts as undrawn. Every drawn pixel must lie in the region, and every
                // region pixel must be drawn.
                const bool drawn = block.pixel(x, y) != qRgb(0, 0, 0);
                QVERIFY2(drawn == region.contains(QPoint(x, y)),
                         qPrintable(QStringLiteral("%1 at (%2, %3)").arg(StateCatalogue::stateName(n)).arg(x).arg(y)));
                if (drawn)
                    shades << block.pixel(x, y);
            }
        QVERIFY2(shades.size() >= 5, StateCatalogue::state(n).name); // a face and lit and shaded edges
    }
}

void TestAssetTree::namesFitTheirButtons_data()
{
    QTest::addColumn<QString>("text");
    // Each row is one long name, checked against the button's text room.
    for (const char *text : {"North Carolina", "South Carolina", "Massachusetts", "Jefferson City", "Salt Lake City",
                             "Oklahoma City", "West Virginia", "Indianapolis"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestAssetTree::namesFitTheirButtons()
{
    QFETCH(QString, text);
    const QFont font = FittedFont::fit(text, NameButtonPainter::TextRoom, 11, 9);
    // && binds before ||. The font passes with a pixel size of at least 9 and a stretch of at
    // least 60, or with a stretch of 0.
    QVERIFY(font.pixelSize() >= 9 && font.stretch() >= 60 || font.stretch() == 0);
    QVERIFY(QFontMetricsF(font).horizontalAdvance(text) <= NameButtonPainter::TextRoom);

    // The painted text keeps clear of the button's left and right edges.
    const QImage button = NameButtonPainter::paint(text, NameButtonPainter::Look::Plain);
    // A button painted with no text is the reference, so the pixels that differ from it are the
    // text's, whatever the button face looks like.
    const QImage blank = NameButtonPainter::paint(QString(), NameButtonPainter::Look::Plain);
    int left = button.width(), right = -1;
    for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x)
            if (button.pixel(x, y) != blank.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // The ink must start at x 2 or later and end at least 3 pixels before the width, at x 63 or
    // less for a button 66 wide. It must also span more than 30 pixels, so an almost empty
    // rendering fails.
    QVERIFY2(left >= 2 && right <= button.width() - 3 && right - left > 30, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
}

void TestAssetTree::designPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // The expected size of each resource picture by name. The first is the plain map, matching
    // MapSize.
    const QList<std::pair<const char *, QSize>> pictures{
        {"map", {775, 476}},           {"labelledmap", {774, 475}},   {"star", {10, 9}},
        {"nameplate", {253, 28}},      {"clockface", {172, 50}},      {"icon", {32, 32}},
        {"crossicon", {32, 32}},       {"menu_title", {244, 100}},    {"menu_logo", {120, 92}},
        {"check_empty", {20, 20}},     {"check_crossed", {20, 20}}};
    for (const auto &[name, size] : pictures)
        QTest::newRow(name) << QString::fromLatin1(name) << size;
    // Ten digit pictures, each 24 by 35, the same size clockDigitsLineUpWithTheFace cuts from the
    // face.
    for (int d = 0; d <= 9; ++d)
        QTest::newRow(qPrintable(QStringLiteral("digit%1").arg(d))) << QStringLiteral("digit%1").arg(d) << QSize(24, 35);
    // Each menu and erase button has an up and a down picture of the same size, with rows named
    // such as menu_exit_down.
    for (const char *face : {"up", "down"}) {
        for (const char *button : {"menu_pickstates", "menu_findall", "menu_picknames", "menu_highscores", "menu_exit", "menu_progress"})
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(button, face))) << QStringLiteral("%1_%2").arg(button, face) << QSize(132, 42);
        for (const char *button : {"erase_pickstates", "erase_picknames", "erase_findall"})
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(button, face))) << QStringLiteral("%1_%2").arg(button, face) << QSize(94, 20);
    }
}

void TestAssetTree::designPictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage picture(QStringLiteral(":/art/%1.png").arg(name));
    QCOMPARE(picture.size(), size);
}

void TestAssetTree::labelledMapLinesUpWithThePlainMap()
{
    const QImage labelled = QImage(":/art/labelledmap.png").convertToFormat(QImage::Format_RGB32);
    int outline = 0, same = 0, shiftedSame = 0;
    // The loops stop one short of the right and bottom edges so that the shifted pixel (x + 1, y +
    // 1) stays inside the labelled map, which is 774 by 475, one pixel smaller each way than the
    // plain map.
    for (int y = 0; y < labelled.height() - 1; ++y)
        for (int x = 0; x < labelled.width() - 1; ++x)
            if (m_plainMap.pixel(x, y) == MapPainter::OutlineColour) {
                ++outline;
                same += labelled.pixel(x, y) == MapPainter::OutlineColour;
                shiftedSame += labelled.pixel(x + 1, y + 1) == MapPainter::OutlineColour;
            }
    // Lettering and leader lines cover a few outline pixels; everything else matches.
    QVERIFY2(same >= 0.97 * outline, qPrintable(QStringLiteral("%1 of %2").arg(same).arg(outline)));
    QVERIFY(shiftedSame < 0.7 * outline); // the comparison does see a shift of one pixel
}

void TestAssetTree::clockDigitsLineUpWithTheFace()
{
    const QImage face = QImage(":/art/clockface.png").convertToFormat(QImage::Format_RGB32);
    auto digit = [](int d) { return QImage(QStringLiteral(":/art/digit%1.png").arg(d)).convertToFormat(QImage::Format_RGB32); };
    const QImage one = digit(1), eight = digit(8);
    for (const QPoint place : ClockArt::DigitPlaces) {
        // Each digit place cut from the face is the unlit ground that a digit picture is drawn
        // over.
        const QImage unlit = face.copy(QRect(place, QSize(24, 35)));
        // A copy only lights segments: wherever it changes the face, it is brighter green.
        for (int d = 0; d <= 9; ++d) {
            const QImage lit = digit(d);
            for (int y = 0; y < 35; ++y)
                for (int x = 0; x < 24; ++x)
                    if (lit.pixel(x, y) != unlit.pixel(x, y))
                        QVERIFY(qGreen(lit.pixel(x, y)) > qGreen(unlit.pixel(x, y)));
        }
        // Here x < 14 counts as the left side of a place, in digit pixels.
        for (int y = 0; y < 35; ++y)
            for (int x = 0; x < 24; ++x) {
                // A 1 lights only the right side: its left side is the face's, pixel for pixel.
                if (x < 14)
                    QCOMPARE(one.pixel(x, y), unlit.pixel(x, y));
                // An 8 lights every segment of the place.
                if (unlit.pixel(x, y) != qRgb(0, 0, 0))
                    QVERIFY(eight.pixel(x, y) != unlit.pixel(x, y));
            }
    }
}

// A QGuiApplication is needed because the checks decode images and measure fonts.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestAssetTree test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_assettree.moc"
