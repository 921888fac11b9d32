// A board and a menu moved between a 1x screen and a 2x one (two offscreen
// screens, set by the test's environment) show the pictures of the screen
// they are on.

#include "boardfixture.h"
#include "clocksource.h"
#include "form1.h"
#include "form3.h"
#include "gamestate.h"
#include "statecatalogue.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QScreen *screenOfRatio(qreal ratio)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio)
            return screen;
    return nullptr;
}

void moveTo(QWidget *window, qreal ratio)
{
    window->windowHandle()->setScreen(screenOfRatio(ratio));
    QCoreApplication::processEvents();
}

} // namespace

class ScreenChangeTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settings;
    ManualClock m_clock;

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        BoardFixture::useTestEnvironment(m_settings.path(), &m_clock);
        QVERIFY(screenOfRatio(1));
        QVERIFY(screenOfRatio(2));
    }

    void boardShowsThePicturesOfItsScreen()
    {
        game() = GameState{};
        game().leaveStates = true;
        game().leaveNames = true;
        BoardFixture fixture;
        Form1 board;
        BoardFixture::prepareGame(&board, PickStates);
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        moveTo(&board, 1);
        QCOMPARE(board.devicePixelRatio(), 1.0);
        const int asked = game().currentState;
        QTest::mouseClick(board.windowHandle(), Qt::LeftButton, Qt::NoModifier, fixture.statePoint(&board, asked, false));
        QCOMPARE(game().statesRight, Integer(1));
        const QRegion onexMask = board.Picture2[asked]->mask();

        for (const qreal ratio : {2.0, 1.0}) {
            moveTo(&board, ratio);
            QCOMPARE(board.devicePixelRatio(), ratio);
            for (const PictureBox *box : {board.Picture1, board.Picture13, board.Picture12[3], board.Picture3[10],
                                          board.Picture3[asked], board.Picture2[asked]})
                QCOMPARE(box->picture().devicePixelRatio(), ratio);
            QCOMPARE(board.Picture1->picture().size(), QSize(775, 476) * ratio);
            // Controls sized to their pictures keep their size on every screen.
            QCOMPARE(board.Picture3[10]->size(), QSize(66, 21));
            QCOMPARE(board.Picture6[asked]->size(), QSize(StateCatalogue::StarWidth, StateCatalogue::StarHeight));
            // On the finer screen the state shows a finer edge; back on 1x its region alone.
            if (ratio == 2)
                QVERIFY(board.Picture2[asked]->mask() != onexMask && (onexMask - board.Picture2[asked]->mask()).isEmpty());
            else
                QCOMPARE(board.Picture2[asked]->mask(), onexMask);
            // The next question is still answered where its state lies.
            const int next = game().currentState;
            QTest::mouseClick(board.windowHandle(), Qt::LeftButton, Qt::NoModifier, fixture.statePoint(&board, next, false));
            QCOMPARE(game().statesRight, Integer(ratio == 2 ? 2 : 3));
        }
    }

    void menuShowsThePicturesOfItsScreen()
    {
        Form3 menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        for (const qreal ratio : {2.0, 1.0}) {
            moveTo(&menu, ratio);
            for (const PictureBox *box : {menu.Picture2[0], menu.Picture7[1], menu.Picture5[3]})
                QCOMPARE(box->picture().devicePixelRatio(), ratio);
            QCOMPARE(menu.grab().toImage().size(), QSize(609, 472) * ratio);
        }
    }
};

QTEST_MAIN(ScreenChangeTest)
#include "tst_screenchange.moc"
