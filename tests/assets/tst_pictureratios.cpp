// The pictures drawn at 2x and 3x beside the 1x ones, as the build generated
// them, and the 1x files left exactly as they were.

#include "assetpaths.h"
#include "cdibsectionregion.h"
#include "menubackdrop.h"
#include "pictureratio.h"
#include "statecatalogue.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImageReader>
#include <QPainter>
#include <QtTest>
#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

const QString ProgramFolder = QStringLiteral(TARVOLO_PROGRAM_FOLDER);

// Every 1x picture the generator writes: the asset tree's GIFs, and the design
// pictures (which the program embeds, all but the whole menu background).
QStringList oneXPictures()
{
    QStringList pictures;
    for (const QString &folder : {"plain", "right", "wrong", "StatesDown"}) {
        QDirIterator files(ProgramFolder + QLatin1Char('/') + folder, {QStringLiteral("*.gif")}, QDir::Files);
        while (files.hasNext())
            pictures << files.next();
    }
    QDirIterator art(ProgramFolder + QStringLiteral("/art"), {QStringLiteral("*.png")}, QDir::Files);
    while (art.hasNext())
        if (const QString path = art.next(); !path.contains(QLatin1Char('@')))
            pictures << path;
    pictures.sort();
    return pictures;
}

QRegion readRegion(const QString &path)
{
    cDIBSectionRegion region;
    return region.LoadFromFile(path) ? region.region() : QRegion();
}

// Share of the ratio x ratio blocks, over the places where the 1x picture
// changes from one pixel to the next, whose pixels are all alike. A picture
// only scaled up from its 1x pixels has 1 there; a drawn one has detail.
double uniformShareAtEdges(const QImage &onex, const QImage &fine, int ratio)
{
    const QImage a = onex.convertToFormat(QImage::Format_RGB32);
    const QImage b = fine.convertToFormat(QImage::Format_RGB32);
    int edges = 0, uniform = 0;
    for (int y = 0; y + 1 < a.height(); ++y)
        for (int x = 0; x + 1 < a.width(); ++x) {
            if (a.pixel(x, y) == a.pixel(x + 1, y) && a.pixel(x, y) == a.pixel(x, y + 1))
                continue;
            ++edges;
            bool alike = true;
            for (int dy = 0; dy < ratio && alike; ++dy)
                for (int dx = 0; dx < ratio && alike; ++dx)
                    alike = b.pixel(x * ratio + dx, y * ratio + dy) == b.pixel(x * ratio, y * ratio);
            uniform += alike;
        }
    return edges ? double(uniform) / edges : 1.0;
}

} // namespace

class TestPictureRatios : public QObject
{
    Q_OBJECT

private slots:
    void oneXFilesAreUnchanged();
    void oneXIconIsUnchanged();
    void finerPicturesAreRatioTimesTheSize();
    void finerPicturesAreDrawnNotScaled_data();
    void finerPicturesAreDrawnNotScaled();
    void finerOutlinesFollowTheStates();
    void prescaledPicturesAreTheTwoXAsShown();
    void menuBackgroundIsItsPiecesOnItsColour();
    void pickingAPictureForARatio_data();
    void pickingAPictureForARatio();
    void readingAheadHandsEachPictureOverOnce();
    void readingAheadLeavesNoThreadIdle();
};

void TestPictureRatios::oneXFilesAreUnchanged()
{
    QFile list(QStringLiteral(TARVOLO_SOURCE_DIR "/tests/assets/data/onex-checksums.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    int checked = 0;
    while (!list.atEnd()) {
        const QByteArray line = list.readLine().trimmed();
        const QByteArray expected = line.left(64);
        const QString name = QString::fromUtf8(line.mid(66));
        QFile file(ProgramFolder + QLatin1Char('/') + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex(), expected);
        ++checked;
    }
    // Every 1x picture there is, and the 49 region files, are on the list; the
    // icon is compared by its pixels below.
    QCOMPARE(checked, int(oneXPictures().size()) - 1 + 49);
}

void TestPictureRatios::oneXIconIsUnchanged()
{
    // Its radial gradients round a shade differently from one processor to
    // another, so its bytes are not fixed: its pixels must stay within a few
    // levels of the drawing it was made as.
    QImage made(ProgramFolder + QStringLiteral("/art/icon.png"));
    QImage reference(QStringLiteral(TARVOLO_SOURCE_DIR "/tests/assets/data/icon-reference.png"));
    QVERIFY(!made.isNull() && !reference.isNull());
    QCOMPARE(made.size(), reference.size());
    made.convertTo(QImage::Format_ARGB32);
    reference.convertTo(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < made.height(); ++y) {
        for (int x = 0; x < made.width(); ++x) {
            const QRgb a = made.pixel(x, y), b = reference.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    QVERIFY2(largest <= 6, qPrintable(QStringLiteral("a channel differs by %1").arg(largest)));
}

void TestPictureRatios::finerPicturesAreRatioTimesTheSize()
{
    for (const QString &path : oneXPictures()) {
        const QSize onex = QImageReader(path).size();
        QVERIFY2(onex.isValid(), qPrintable(path));
        for (const int ratio : PictureRatio::HighRatios) {
            QImageReader reader(PictureRatio::fileAt(path, ratio));
            QVERIFY2(reader.canRead(), qPrintable(reader.fileName()));
            QCOMPARE(reader.format(), QByteArray("png"));
            QCOMPARE(reader.size(), onex * ratio);
        }
    }
}

void TestPictureRatios::finerPicturesAreDrawnNotScaled_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("map") << QStringLiteral(":/art/map.png");
    QTest::newRow("labelled map") << QStringLiteral(":/art/labelledmap.png");
    QTest::newRow("menu background") << ProgramFolder + QStringLiteral("/art/menu_background.png");
    QTest::newRow("menu button") << QStringLiteral(":/art/menu_pickstates_up.png");
    QTest::newRow("check box") << QStringLiteral(":/art/check_crossed.png");
    QTest::newRow("clock digit") << QStringLiteral(":/art/digit8.png");
    QTest::newRow("star") << QStringLiteral(":/art/star.png");
    QTest::newRow("name button") << AssetPaths::pathBelow(ProgramFolder, AssetKind::PlainButton, 43);
    QTest::newRow("capital button, right") << AssetPaths::pathBelow(ProgramFolder, AssetKind::RightButton, 30, true);
    QTest::newRow("pressed state") << AssetPaths::pathBelow(ProgramFolder, AssetKind::PressedState, 43);
}

void TestPictureRatios::finerPicturesAreDrawnNotScaled()
{
    QFETCH(QString, path);
    const QImage onex(path);
    QVERIFY(!onex.isNull());
    for (const int ratio : PictureRatio::HighRatios) {
        const QImage fine(PictureRatio::fileAt(path, ratio));
        const QImage scaledUp = onex.scaled(onex.size() * ratio);
        QCOMPARE(uniformShareAtEdges(onex, scaledUp, ratio), 1.0); // the measure sees scaling
        const double drawn = uniformShareAtEdges(onex, fine, ratio);
        QVERIFY2(drawn < 0.75, qPrintable(QStringLiteral("%1 at %2x: %3").arg(path).arg(ratio).arg(drawn)));
    }
}

void TestPictureRatios::finerOutlinesFollowTheStates()
{
    std::array<QRegion, StateCount> onexOnMap;
    for (int n = 0; n < StateCount; ++n)
        onexOnMap[n] = readRegion(AssetPaths::pathBelow(ProgramFolder, AssetKind::StateOutline, n))
                           .translated(StateCatalogue::state(n).windowCorner);
    for (const int ratio : PictureRatio::HighRatios)
        for (int n = 0; n < StateCount; ++n) {
            const QString onexFile = AssetPaths::pathBelow(ProgramFolder, AssetKind::StateOutline, n);
            const QRegion fine = readRegion(QString(onexFile).replace(QStringLiteral(".rgn"),
                                                                      QStringLiteral("@%1x.rgn").arg(ratio)));
            QVERIFY(!fine.isEmpty());
            // The 1x pixels the finer shape touches, on the map.
            QRegion touched;
            for (const QRect &r : fine)
                touched += QRect(QPoint(r.left() / ratio, r.top() / ratio), QPoint(r.right() / ratio, r.bottom() / ratio));
            touched.translate(StateCatalogue::state(n).windowCorner);
            // It never shows over another state's 1x region ...
            for (int m = 0; m < StateCount; ++m)
                if (m != n)
                    QVERIFY2((touched & onexOnMap[m]).isEmpty(), qPrintable(QStringLiteral("%1 over %2 at %3x").arg(n).arg(m).arg(ratio)));
            // ... and it is the same state: it covers nearly all of its 1x region.
            const QRegion missing = onexOnMap[n] - touched;
            qint64 missingPixels = 0, pixels = 0;
            for (const QRect &r : missing)
                missingPixels += qint64(r.width()) * r.height();
            for (const QRect &r : onexOnMap[n])
                pixels += qint64(r.width()) * r.height();
            QVERIFY2(missingPixels * 50 < pixels, qPrintable(QStringLiteral("state %1 at %2x").arg(n).arg(ratio)));

            // The finer pressed picture is drawn inside that shape.
            const QImage pressed = QImage(PictureRatio::fileAt(AssetPaths::pathBelow(ProgramFolder, AssetKind::PressedState, n), ratio))
                                       .convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < pressed.height(); ++y)
                for (int x = 0; x < pressed.width(); ++x)
                    if (pressed.pixel(x, y) != qRgb(0, 0, 0) && !fine.contains(QPoint(x, y)))
                        QFAIL(qPrintable(QStringLiteral("pressed %1 at %2x outside at %3, %4").arg(n).arg(ratio).arg(x).arg(y)));
        }
}

// The pictures of the menu, which every start reads, have copies for the
// fractional ratios that are, pixel for pixel, what the program would show
// there from the 2x drawing; the other pictures have none.
void TestPictureRatios::prescaledPicturesAreTheTwoXAsShown()
{
    const QRegularExpression menuPicture(QStringLiteral("/art/(menu_(?!background)|check_|words_)"));
    int menuPictures = 0;
    for (const QString &path : oneXPictures()) {
        const bool prescaled = menuPicture.match(path).hasMatch();
        menuPictures += prescaled;
        QImage drawn(PictureRatio::fileAt(path, 2));
        drawn.setDevicePixelRatio(2);
        const QSize onex = QImageReader(path).size();
        for (const qreal ratio : PictureRatio::PrescaledRatios) {
            const QString file = PictureRatio::fileAt(path, ratio);
            QVERIFY2(QFile::exists(file) == prescaled, qPrintable(file));
            if (!prescaled)
                continue;
            QImage shown = drawn;
            PictureRatio::fitToScreen(shown, ratio);
            const QImage copy(file);
            QCOMPARE(copy.size(), QSize(qRound(onex.width() * ratio), qRound(onex.height() * ratio)));
            QVERIFY2(copy.convertToFormat(shown.format()) == shown, qPrintable(file));
        }
    }
    QCOMPARE(menuPictures, 2 + 2 + 6 + 6 * 2); // pieces, boxes, words, button faces
}

// The menu lays the pieces on the colour instead of reading the whole picture:
// at every drawn ratio that must give the whole picture, pixel for pixel.
void TestPictureRatios::menuBackgroundIsItsPiecesOnItsColour()
{
    for (const int ratio : {1, 2, 3}) {
        const QImage whole = QImage(PictureRatio::fileAt(ProgramFolder + QStringLiteral("/art/menu_background.png"), ratio))
                                 .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(whole.size(), MenuBackdrop::Size * ratio);
        QImage laid(whole.size(), QImage::Format_RGB32);
        laid.setDevicePixelRatio(ratio); // as the menu's window at that ratio
        laid.fill(MenuBackdrop::Colour);
        QPainter painter(&laid);
        for (const MenuBackdrop::Piece &piece : MenuBackdrop::Pieces) {
            const QImage part(PictureRatio::fileAt(QStringLiteral(":/art/%1.png").arg(QLatin1String(piece.name)), ratio));
            QCOMPARE(part.size(), piece.area.size() * ratio);
            painter.drawImage(piece.area.topLeft(), part);
        }
        painter.end();
        QVERIFY2(laid == whole, qPrintable(QStringLiteral("at %1x").arg(ratio)));
    }
}

void TestPictureRatios::pickingAPictureForARatio_data()
{
    QTest::addColumn<qreal>("screenRatio");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("1") << qreal(1) << 1 << QSize(775, 476);
    QTest::newRow("1.25") << qreal(1.25) << 2 << QSize(969, 595);
    QTest::newRow("1.4") << qreal(1.4) << 2 << QSize(1085, 666);
    QTest::newRow("1.5") << qreal(1.5) << 2 << QSize(1163, 714);
    QTest::newRow("2") << qreal(2) << 2 << QSize(1550, 952);
    QTest::newRow("2.5") << qreal(2.5) << 3 << QSize(1938, 1190);
    QTest::newRow("3") << qreal(3) << 3 << QSize(2325, 1428);
    QTest::newRow("4: the finest there is") << qreal(4) << 3 << QSize(2325, 1428);
}

void TestPictureRatios::pickingAPictureForARatio()
{
    QFETCH(qreal, screenRatio);
    QFETCH(int, drawn);
    QFETCH(QSize, pixels);
    QCOMPARE(PictureRatio::drawnRatioFor(screenRatio), drawn);
    const QImage map = PictureRatio::read(QStringLiteral(":/art/map.png"), screenRatio);
    QCOMPARE(map.size(), pixels);
    QCOMPARE(map.deviceIndependentSize().toSize(), QSize(775, 476));
    QCOMPARE(map.devicePixelRatio(), qMin(screenRatio, qreal(3)));
    // At 1x it is the 1x file itself.
    if (screenRatio == 1)
        QCOMPARE(map, QImage(QStringLiteral(":/art/map.png")));
    // A menu picture at a prescaled ratio is the copy for it.
    const QString title = QStringLiteral(":/art/menu_title.png");
    if (std::ranges::count(PictureRatio::PrescaledRatios, screenRatio)) {
        QImage copy(PictureRatio::fileAt(title, screenRatio));
        copy.setDevicePixelRatio(screenRatio);
        QCOMPARE(PictureRatio::read(title, screenRatio), copy);
    }
}

void TestPictureRatios::readingAheadHandsEachPictureOverOnce()
{
    const QString logo = QStringLiteral(":/art/menu_logo.png");
    const QString title = QStringLiteral(":/art/menu_title.png");
    const QString map = QStringLiteral(":/art/map.png");
    PictureRatio::readAhead({title, logo, map}, 1.5);
    QVERIFY(PictureRatio::isReadingAhead(logo, 1.5));
    QVERIFY(!PictureRatio::isReadingAhead(logo, 2)); // read for another ratio
    QVERIFY(!PictureRatio::isReadingAhead(QStringLiteral(":/art/star.png"), 1.5));

    // The last first: most likely read here before the other thread comes to it.
    const QImage mapAhead = PictureRatio::read(map, 1.5);
    const QImage logoAhead = PictureRatio::read(logo, 1.5);
    QVERIFY(!PictureRatio::isReadingAhead(logo, 1.5));
    QVERIFY(PictureRatio::isReadingAhead(title, 1.5));
    // The same pictures as ones read when needed.
    QCOMPARE(mapAhead, PictureRatio::read(map, 1.5));
    QCOMPARE(logoAhead, PictureRatio::read(logo, 1.5));
    QCOMPARE(logoAhead.devicePixelRatio(), 1.5);
    QCOMPARE(PictureRatio::read(title, 1.5).size(), QSize(366, 150));
    QVERIFY(!PictureRatio::isReadingAhead(title, 1.5));
}

// The threads of this process that run only when a processor is idle.
QStringList idleThreads()
{
    QStringList idle;
#ifdef __linux__
    const QStringList threads = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &thread : threads)
        if (sched_getscheduler(thread.toInt()) == SCHED_IDLE)
            idle << thread;
#endif
    return idle;
}

void TestPictureRatios::readingAheadLeavesNoThreadIdle()
{
#ifndef __linux__
    QSKIP("Threads have policies of their own on Linux only");
#endif
    // Scaling the map from 2x to 1.4 (which has no prescaled copy) is work Qt
    // spreads over worker threads, which would take on the reading thread's
    // idle policy for good.
    const QString map = QStringLiteral(":/art/map.png");
    PictureRatio::readAhead({map}, 1.4);
    QTest::qWait(500); // the reading thread has the processors to itself meanwhile
    // Whoever did the work, the picture is the one read when needed.
    const QImage ahead = PictureRatio::read(map, 1.4);
    const QSize onex = QImage(map).size();
    QCOMPARE(ahead.size(), QSize(qRound(onex.width() * 1.4), qRound(onex.height() * 1.4)));
    QCOMPARE(ahead.devicePixelRatio(), 1.4);
    QCOMPARE(ahead, PictureRatio::read(map, 1.4));
    // The reading thread itself is idle until it ends, which on a busy machine
    // may take a while; Qt's workers would stay so as long as they live.
    QTRY_COMPARE_WITH_TIMEOUT(idleThreads(), QStringList(), 20000);
}

QTEST_MAIN(TestPictureRatios)
#include "tst_pictureratios.moc"
