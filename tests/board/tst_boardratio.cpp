// The board and the menu on a screen of pixel ratio 2 (QT_SCALE_FACTOR=2,
// set by the test's environment): they show the pictures drawn at 2x, the
// state windows' visible edge follows the finer outline, and clicks still
// follow the 1x regions.

#include "boardfixture.h"
#include "clocksource.h"
#include "colours.h"
#include "form1.h"
#include "form3.h"
#include "gamestate.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The pixels state window n shows beyond its 1x region, in map pixels.
QRegion fringeOf(const Form1 *board, const BoardFixture &fixture, int n)
{
    const PictureBox *window = board->Picture2[n];
    return window->mask().translated(window->pos() - QPoint(2, 2)) - fixture.stateArea(n);
}

} // namespace

class BoardRatioTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settings;
    ManualClock m_clock;
    std::unique_ptr<BoardFixture> m_fixture;

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        BoardFixture::useTestEnvironment(m_settings.path(), &m_clock);
        m_fixture = std::make_unique<BoardFixture>();
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
    }

    void boardShowsThePicturesDrawnAt2x()
    {
        game() = GameState{};
        game().leaveStates = true;
        game().leaveNames = true;
        Form1 board;
        BoardFixture::prepareGame(&board, PickStates);
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        QTest::keyClick(board.windowHandle(), Qt::Key_F1); // the labelled map is read when first shown
        QTest::keyClick(board.windowHandle(), Qt::Key_F1);
        const std::pair<const char *, const PictureBox *> boxes[] = {
            {"map", board.Picture1}, {"labelled map", board.Picture4}, {"name plate", board.Picture5},
            {"clock", board.Picture13}, {"digit", board.Picture12[7]}, {"star", board.Picture6[5]},
            {"name button", board.Picture3[30]},
        };
        for (const auto &[name, box] : boxes) {
            QVERIFY2(box->hasPicture(), name);
            QCOMPARE(box->picture().devicePixelRatio(), 2.0);
            QVERIFY2(box->picture().deviceIndependentSize().toSize() * 2 == box->picture().size(), name);
        }
        QCOMPARE(board.Picture1->picture().size(), QSize(1550, 952));

        // A click at a state's logical point answers that state, and the
        // pressed picture it leaves is the 2x one.
        const int asked = game().currentState;
        QTest::mouseClick(board.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          m_fixture->statePoint(&board, asked, false));
        QCOMPARE(game().statesRight, Integer(1));
        QVERIFY(board.Picture2[asked]->hasPicture());
        QCOMPARE(board.Picture2[asked]->picture().devicePixelRatio(), 2.0);
        QCOMPARE(board.Picture3[asked]->picture().devicePixelRatio(), 2.0);
    }

    // Around every state the window shows a little more than its 1x region
    // (the finer outline reaches into the 1x outline pixels); there it paints
    // the state's colour, and a click there answers nothing, as on a 1x screen.
    void stateEdgeIsFineButClicksKeepThe1xRegion()
    {
        game() = GameState{};
        Form1 board;
        BoardFixture::prepareGame(&board, PickStates);
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        const int asked = game().currentState;
        const QRegion fringe = fringeOf(&board, *m_fixture, asked);
        QVERIFY(!fringe.isEmpty());

        const QImage shown = board.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        const QRgb colour = Colours::toQColor(game().stateColour[asked]).rgb();
        const QPoint mapOrigin = board.Picture1->pos() + QPoint(2, 2);
        int coloured = 0;
        for (const QRect &r : fringe)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QPoint device = (mapOrigin + QPoint(x, y)) * 2;
                    for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                        coloured += shown.pixel(device + d) == colour;
                }
        QVERIFY(coloured > 0);

        const QPoint onFringe = fringe.begin()->topLeft();
        const Integer before = game().questionIndex;
        QTest::mouseClick(board.windowHandle(), Qt::LeftButton, Qt::NoModifier, mapOrigin + onFringe);
        QCOMPARE(game().questionIndex, before);
        QCOMPARE(game().statesRight, Integer(0));
    }

    void menuShowsThePicturesDrawnAt2x()
    {
        Form3 menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // The buttons' pictures, read on another thread while the menu was
        // made, are on the screen once it shows. Exit has no focus mark.
        const QImage painted = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage exitFace = QImage(QStringLiteral(":/art/menu_exit_up@2x.png")).convertToFormat(QImage::Format_RGB32);
        // Inside the box's border, which at 2x reaches a pixel into the picture.
        const QRect inside = exitFace.rect().adjusted(2, 2, -2, -2);
        QCOMPARE(painted.copy(inside.translated(QPoint(57, 401) * 2)), exitFace.copy(inside));
        for (const PictureBox *box : {menu.Picture2[0], menu.Picture7[1], menu.Picture1[1], menu.Picture5[2]}) {
            QCOMPARE(box->picture().devicePixelRatio(), 2.0);
            QCOMPARE(box->picture().deviceIndependentSize().toSize() * 2, box->picture().size());
        }
        QCOMPARE(menu.Picture2[0]->picture().size(), QSize(264, 84));
        const QImage shown = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(1218, 944));
        // The title and the logo, where no control covers them, are the 2x drawing.
        const QImage drawn = QImage(QStringLiteral(TARVOLO_PROGRAM_FOLDER "/art/menu_background@2x.png")).convertToFormat(QImage::Format_RGB32);
        for (const QRect &area : {QRect(0, 0, 609, 118), QRect(440, 325, 160, 100)}) {
            const QRect pixels(area.topLeft() * 2, area.size() * 2);
            QVERIFY(shown.copy(pixels) == drawn.copy(pixels));
        }
    }
};

QTEST_MAIN(BoardRatioTest)
#include "tst_boardratio.moc"
