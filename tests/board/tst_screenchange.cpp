// The board, the menu, the review and the high-score window moved between a
// 1x screen and a 2x one (two offscreen screens, set by the test's
// environment) show the pictures of the screen they are on.

#include "boardfixture.h"
#include "clocksource.h"
#include "form1.h"
#include "form3.h"
#include "gamestate.h"
#include "highscores.h"
#include "programfolder.h"
#include "reviewmap.h"
#include "reviewwindow.h"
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

    void reviewShowsThePicturesOfItsScreen()
    {
        game() = GameState{};
        fillCatalogue(game());
        game().gameMode = PickStates;
        game().playCapitals = true; // the missed capital's star is drawn too
        game().answerRecord.answers = {{24, 13, AnswerControl::StateWindow, false, 3.0f}};
        QWidget owner;
        ReviewWindow review(&owner);
        review.show();
        QVERIFY(QTest::qWaitForWindowExposed(&review));
        QCOMPARE(review.map()->pictureRatio(), review.devicePixelRatio());
        for (const qreal ratio : {2.0, 1.0, 2.0}) {
            moveTo(&review, ratio);
            QCOMPARE(review.map()->pictureRatio(), ratio);
        }
    }

    void highScoresEraseButtonsShowThePicturesOfTheirScreen()
    {
        QTemporaryDir folder; // a list of the test's own
        QVERIFY(folder.isValid());
        ProgramFolder::setPath(folder.path());
        game() = GameState{};
        game().showScoresOnly = 1;
        game().gameMode = PickStates;
        QWidget owner;
        QPointer<HighScores> window = new HighScores(&owner);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The pressed faces too, which are hidden until a button is pressed.
        for (const qreal ratio : {2.0, 1.0}) {
            moveTo(window, ratio);
            for (int button = 1; button <= 3; ++button)
                for (int face = 0; face < 2; ++face)
                    QCOMPARE(window->eraseFace(button, face)->picture().devicePixelRatio(), ratio);
        }
        window->close();
        ProgramFolder::setPath(QStringLiteral(TARVOLO_PROGRAM_FOLDER));
    }
};

QTEST_MAIN(ScreenChangeTest)
#include "tst_screenchange.moc"
