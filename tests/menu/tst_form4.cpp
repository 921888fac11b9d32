/*
 * Checks the help window Form4 as built in code: its title, size, window colour and placement over
 * its owner, and the text, font, alignment, geometry and parent frame of each label in Label1. It
 * also checks the captions, geometry and painted edge colour of the four captioned frames, checks
 * that the scoring label is clipped by its frame, and checks that enlarging the window moves no
 * child. Each test builds its own Form4. The tests that read pixels or visible regions first show
 * the window and wait until it is exposed, because a grab or a visible region only reflects a
 * window that has been laid out on screen.
 */
#include "captionedframe.h"
#include "fonts.h"
#include "form4.h"

#include <QLabel>
#include <QPainter>
#include <QtTest>

class TestForm4 : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all test functions, so every Form4 below is built with the installed fonts
    // in place.
    void initTestCase() { Fonts::install(); }
    void window();
    void texts_data();
    void texts();
    void scoringTextKeepsItsBlankRuns();
    void frames_data();
    void frames();
    void scoringLabelIsClippedByItsFrame();
    void resizingMovesNothing();
};

void TestForm4::window()
{
    // The owner gets a fixed geometry, so its centre is known when the help window's centre is
    // compared with it below.
    QWidget owner;
    owner.setGeometry(100, 100, 609, 472);
    Form4 help(&owner);
    QCOMPARE(help.windowTitle(), QStringLiteral("Tarvolo Help"));
    QCOMPARE(help.size(), QSize(593, 570));
    QCOMPARE(help.palette().color(QPalette::Window), QColor(75, 85, 190));
    QCOMPARE(help.parentWidget(), &owner);
    // Slot 1 of Label1 stays empty; the text rows below use indices 0 and 2 to 7.
    QVERIFY(help.Label1[1] == nullptr);

    // Shown centred over its owner, the menu.
    owner.show();
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    // The centres must agree to within a Manhattan length of 2: an offset of (1, -1) passes, (2,
    // 1) fails. The failure message prints the x and y of the offset.
    const QPoint offCentre = help.geometry().center() - owner.geometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
}

void TestForm4::texts_data()
{
    // Each row gives a Label1 index, the caption of the frame holding it (empty means the window
    // itself), its geometry in its parent's coordinates, the font's pixel size, whether it is
    // centred horizontally, and its exact text, trailing spaces included.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QString>("text");

    // Only the introduction sits directly on the window, at 16 pixels and centred; every other row
    // is 13-pixel, left-aligned text inside a captioned frame.
    QTest::newRow("introduction") << 0 << "" << QRect(12, 14, 571, 59) << 16 << true
        << "Tarvolo is a fun way to memorize the locations of all the United States and their Capitals. (with the "
           "exception of Alaska and Hawaii which are outside the boundaries of the game map) ";
    QTest::newRow("pick states") << 2 << "GAMES:" << QRect(7, 21, 559, 56) << 13 << false
        << "PICK STATES: The game displays a name of a State or Capital in the lower left corner of the map and you "
           "have to click on the map where it is. The name buttons at the bottom of the screen turn green if you get "
           "it right and red if you get it wrong.";
    QTest::newRow("pick names") << 3 << "GAMES:" << QRect(7, 78, 553, 54) << 13 << false
        << "PICK NAMES: The game flashes a State on the map, and you have to click the name button of that State or "
           "Capital at the bottom of the screen. If you get it right, the button turns green. If you get it wrong, it "
           "turns red.";
    QTest::newRow("find all states") << 4 << "GAMES:" << QRect(7, 138, 567, 57) << 13 << false
        << "FIND ALL STATES: The game displays a State or Capital name in the lower left corner of the map and you "
           "click where it is on the map. The game doesn't end until you've clicked all the States. There is no "
           "MEGA-BONUS in this game...just points for best times.";
    // The label shows its lines separated by newlines, whereas Form4::scoringText, checked
    // separately below, has runs of spaces after "180 seconds." and after "wrong.".
    QTest::newRow("scoring") << 5 << "SCORING POINTS:" << QRect(7, 21, 563, 97) << 13 << false
        << "TIME-BONUS - You get 10 points for every second you finish the game in under 180 seconds.\n"
           "DEMERIT-POINTS - You lose 100 points for every State you get wrong.\n"
           "MEGA-BONUS - You get 500 points if you get all the States right.";
    QTest::newRow("board help") << 6 << "HELP:" << QRect(7, 20, 557, 23) << 13 << false
        << "Press F1 to display the names of the States. Press F1 again to return to the game. ";
    QTest::newRow("options") << 7 << "OPTIONS:" << QRect(7, 19, 557, 76) << 13 << false
        << "You can set the game to leave 3D blocks of the States to make it easier to find the remaining States as "
           "you play Pick States. You can also set the name buttons to highlight colors as you play which also makes "
           "it easier to find the remaining States in Pick Names. Press '-' or '+' to decrease or increase color "
           "brightness of the States.";
}

void TestForm4::texts()
{
    QFETCH(int, index);
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    QFETCH(int, pixels);
    QFETCH(bool, centred);
    QFETCH(QString, text);

    Form4 help;
    QLabel *label = help.Label1[index];
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->accessibleName(), text);
    // For a label inside a frame this rectangle is in frame coordinates, so y values such as 21
    // count from the frame's top.
    QCOMPARE(label->geometry(), geometry);
    if (container.isEmpty()) {
        QCOMPARE(label->parentWidget(), &help);
    } else {
        // qobject_cast gives null for a parent of any other type, so the QVERIFY below also
        // catches a label placed straight on the window.
        auto *frame = qobject_cast<CaptionedFrame *>(label->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->title(), container);
    }
    QVERIFY(label->wordWrap());
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().pixelSize(), pixels);
    // Only the AlignHCenter bit is tested, so vertical alignment flags cannot change the result.
    QCOMPARE(bool(label->alignment() & Qt::AlignHCenter), centred);
}

void TestForm4::scoringTextKeepsItsBlankRuns()
{
    const QString &text = Form4::scoringText;
    // 343 is the exact length of the whole string, blank runs included.
    QCOMPARE(text.size(), 343);
    // The 108 spaces lie between two non-space characters, so this run must be exactly 108 long,
    // not merely at least 108.
    QVERIFY(text.contains(QStringLiteral("180 seconds.") + QString(108, QLatin1Char(' ')) + QStringLiteral("DEMERIT")));
    QVERIFY(text.contains(QStringLiteral("wrong.") + QString(15, QLatin1Char(' ')) + QStringLiteral("MEGA")));
    // No run anywhere may reach 109 spaces, so no blank run elsewhere in the text is longer than
    // the first one.
    QVERIFY(!text.contains(QString(109, QLatin1Char(' '))));
}

void TestForm4::frames_data()
{
    // Frame numbers 1 to 4 pick Frame1 to Frame4; the rectangles are in window coordinates and all
    // four frames start at x 7 with width 579.
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Frame1") << 1 << "GAMES:" << QRect(7, 80, 579, 198);
    QTest::newRow("Frame2") << 2 << "SCORING POINTS:" << QRect(7, 288, 579, 100);
    QTest::newRow("Frame3") << 3 << "HELP:" << QRect(7, 398, 579, 52);
    QTest::newRow("Frame4") << 4 << "OPTIONS:" << QRect(7, 461, 579, 97);
}

void TestForm4::frames()
{
    QFETCH(int, frame);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    Form4 help;
    // Slot 0 is null, so the row's frame number 1 to 4 indexes the matching frame directly.
    CaptionedFrame *const frames[] = {nullptr, help.Frame1, help.Frame2, help.Frame3, help.Frame4};
    CaptionedFrame *box = frames[frame];
    QCOMPARE(box->title(), caption);
    QCOMPARE(box->geometry(), geometry);
    QCOMPARE(box->parentWidget(), &help);
    QVERIFY(box->font().bold());
    QCOMPARE(box->font().pixelSize(), 13);

    // The edge is a translucent white line on the frame's colour.
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    // The expected edge colour is produced by painting white at alpha 170 over the frame's window
    // colour in a 1x1 image. Each channel c becomes about c + (255 - c) * 170 / 255, so 0 gives
    // 170 and 255 stays 255.
    QImage blended(1, 1, QImage::Format_RGB32);
    blended.fill(box->palette().color(QPalette::Window));
    QPainter(&blended).fillRect(0, 0, 1, 1, QColor(255, 255, 255, 170));
    const QImage shown = box->grab().toImage();
    // Three edge points are sampled: the middle of the bottom row, the middle of the left column
    // and the middle of the right column. The top edge is not sampled.
    for (const QPoint &edge : {QPoint(box->width() / 2, box->height() - 1), QPoint(0, box->height() / 2),
                               QPoint(box->width() - 1, box->height() / 2)}) {
        const QRgb seen = shown.pixel(edge), wanted = blended.pixel(0, 0);
        // Each channel may differ by 1, to allow for rounding in the blend.
        QVERIFY2(qAbs(qRed(seen) - qRed(wanted)) <= 1 && qAbs(qGreen(seen) - qGreen(wanted)) <= 1
                     && qAbs(qBlue(seen) - qBlue(wanted)) <= 1,
                 qPrintable(QStringLiteral("%1,%2: %3 instead of %4")
                                .arg(edge.x()).arg(edge.y())
                                .arg(QColor(seen).name(), QColor(wanted).name())));
    }
}

void TestForm4::scoringLabelIsClippedByItsFrame()
{
    Form4 help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QLabel *scoring = help.Label1[5];
    // With the rows above, the label's y is 21 and its height 97, so its bottom is 117. That is
    // past Frame2's height of 100, so the label really does extend beyond the frame.
    QVERIFY(scoring->geometry().bottom() >= help.Frame2->height());
    // Only the part of the label inside the frame can be seen.
    QCOMPARE(scoring->visibleRegion().boundingRect().bottom(), help.Frame2->height() - 1 - scoring->y());
}

void TestForm4::resizingMovesNothing()
{
    Form4 help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QList<QRect> before;
    // findChildren searches recursively, so labels inside frames are recorded as well as the
    // frames themselves.
    for (QWidget *child : help.findChildren<QWidget *>())
        before << child->geometry();
    help.resize(800, 700);
    // QTRY_COMPARE keeps processing events until the resize of the shown window has reached the
    // widget, or until it times out.
    QTRY_COMPARE(help.size(), QSize(800, 700));
    QList<QRect> after;
    for (QWidget *child : help.findChildren<QWidget *>())
        after << child->geometry();
    QCOMPARE(after, before);
    const QImage picture = help.grab().toImage();
    // (750, 650) lies in the area the resize added. (595, 565) lies just right of the original
    // 593-pixel width. Both must show the window colour that the window test expects.
    QCOMPARE(picture.pixelColor(750, 650), QColor(75, 85, 190));
    QCOMPARE(picture.pixelColor(595, 565), QColor(75, 85, 190));
}

QTEST_MAIN(TestForm4)
#include "tst_form4.moc"
