/*
 * Tests the HighScores window against a fresh store and game state per test: its fixed layout,
 * which list it opens on, asking a qualifying player's name through the modal Form2b, the blink of
 * the new row, the fade that changes lists, the erase buttons, keyboard use, screen-reader text
 * and the erase buttons' focus mark. Timers are mostly driven by calling timer1Tick, timer2Tick
 * and timer3Tick directly, so the fade and blink are checked step by step; realTimersAreWired lets
 * the real timers run. Modal windows are answered by answerModal, queued before the call that
 * opens them. Setting showScoresOnly to 1 opens the window without asking a name.
 */
#include "form2b.h"
#include "highscores.h"
#include "highscorestore.h"
#include "modalanswer.h"
#include "picturebox.h"
#include "scorecell.h"
#include "storefixture.h"
#include "windowservices.h"
#include "../platform/focusmarkcheck.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace HighScoreStore;

namespace {
// The window's background and the colour text fades to, so text drawn in it cannot be seen; both
// the blink and the fade use it.
const QColor WindowColour(75, 85, 190);
const QColor White(255, 255, 255);

QColor textColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// The fade colour the window keeps in the game state, read back to check each fade step.
QColor fadeColour()
{
    return QColor(game().fadeRed, game().fadeGreen, game().fadeBlue);
}

// Rows are named m<mode>-<i>, score best, best-10, ... and are timed 01:<i>:00 without padding, so
// row 1 reads 01:1:00; marking them old leaves none flagged new.
void fillList(Integer mode, int rows, Long best = 1000)
{
    for (int i = 0; i < rows; ++i)
        addScore(mode, QStringLiteral("m%1-%2").arg(mode).arg(i), best - 10 * i, QStringLiteral("01:%1:00").arg(i));
    markScoresOld(mode);
}

// One whole change of list: Timer1, then Timer2 until the fade stops.
void changeList(HighScores &window)
{
    // Timer1 starts the fade; 9 Timer2 ticks fade out, one changes the list, 10 fade in and one
    // more stops Timer2, 21 in all.
    window.timer1Tick();
    for (int tick = 0; tick < 21; ++tick)
        window.timer2Tick();
}
} // namespace

class TestHighScores : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> m_fixture;
    QWidget m_menu;

private slots:
    void init() { m_fixture = std::make_unique<StoreFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void design()
    {
        // With showScoresOnly set, the window opens without asking a name, so the layout can be
        // read at once.
        game().showScoresOnly = 1;
        HighScores window(&m_menu);
        QCOMPARE(window.windowTitle(), QStringLiteral("High Scores"));
        // Fixed size: the minimum and maximum match, and the title bar offers no minimise or
        // maximise button.
        QCOMPARE(window.size(), QSize(322, 388));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(!(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(window.palette().color(QPalette::Window), WindowColour);
        QCOMPARE(window.label3()->geometry(), QRect(4, 2, 313, 22));
        QCOMPARE(window.label3()->palette().color(QPalette::Window), White);
        QCOMPARE(textColour(window.label3()), WindowColour);
        const QStringList heads{"Name", "Time", "Score"};
        const QList<QRect> headPlaces{QRect(14, 40, 92, 19), QRect(145, 37, 62, 19), QRect(232, 38, 65, 19)};
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(window.columnHead(c)->text(), heads[c]);
            QCOMPARE(window.columnHead(c)->geometry(), headPlaces[c]);
        }
        // Rows lie 16 pixels apart: row 0 is at y 64, so row 16 is at 64 + 16 * 16 = 320.
        QCOMPARE(window.label1(0)->geometry(), QRect(14, 64, 120, 17));
        QCOMPARE(window.label2(16)->geometry(), QRect(145, 320, 73, 17));
        QCOMPARE(window.label7(16)->geometry(), QRect(232, 320, 77, 17));
        QCOMPARE(textColour(window.label7(5)), White);
        const QList<int> eraseX{15, 112, 210};
        for (int b = 1; b <= 3; ++b) {
            // Each erase button is two faces in the same place, the raised one (0) shown and the
            // pressed one (1) hidden.
            QCOMPARE(window.eraseFace(b, 0)->geometry(), QRect(eraseX[b - 1], 350, 94, 20));
            QCOMPARE(window.eraseFace(b, 1)->geometry(), window.eraseFace(b, 0)->geometry());
            QVERIFY(!window.eraseFace(b, 0)->isHidden());
            QVERIFY(window.eraseFace(b, 1)->isHidden());
            QVERIFY(!window.eraseFace(b, 0)->accessibleName().isEmpty());
        }
        QCOMPARE(window.eraseFace(1, 0)->accessibleName(), QStringLiteral("Erase Pick States"));
        QVERIFY(!window.label3()->accessibleName().isEmpty());
        QVERIFY(window.label1(3)->accessibleName().contains("row 4"));
        // Only Timer1, the 6 s list change, runs at first; Timer2 (the 25 ms fade step) and Timer3
        // (the 300 ms blink) wait.
        QCOMPARE(window.timer1()->interval(), 6000);
        QVERIFY(window.timer1()->isActive());
        QCOMPARE(window.timer2()->interval(), 25);
        QVERIFY(!window.timer2()->isActive());
        QCOMPARE(window.timer3()->interval(), 300);
        QVERIFY(!window.timer3()->isActive());
    }

    void fromTheMenuTheLastGamesListComesFirst_data()
    {
        QTest::addColumn<int>("gameMode");
        QTest::addColumn<int>("firstList");
        QTest::addColumn<QString>("title");
        // Game mode 0, with no game played yet, opens on list 1; any other mode opens on the list
        // of that mode.
        QTest::newRow("no game yet") << 0 << 1 << "Pick States High Scores";
        QTest::newRow("pick states") << 1 << 1 << "Pick States High Scores";
        QTest::newRow("find all") << 2 << 2 << "Find All States High Scores";
        QTest::newRow("pick names") << 3 << 3 << "Pick Names High Scores";
    }
    void fromTheMenuTheLastGamesListComesFirst()
    {
        QFETCH(int, gameMode);
        QFETCH(int, firstList);
        QFETCH(QString, title);
        fillList(static_cast<Integer>(firstList), 3);
        // A row the store leaves flagged new, scoring 1, lands fourth; when only showing scores,
        // the window must neither blink it nor set newScoreRow.
        addScore(static_cast<Integer>(firstList), "unmarked new row", 1, "09:00:00");
        game().gameMode = static_cast<Integer>(gameMode);
        game().showScoresOnly = 1;
        HighScores window(&m_menu); // a name entry here would wait for an answer that never comes
        QCOMPARE(window.shownList(), firstList);
        QCOMPARE(window.label3()->text(), title);
        QCOMPARE(window.label1(0)->cellText(), QStringLiteral("m%1-0").arg(firstList));
        // fillList's unpadded times and its scores: row 1 is 01:1:00, and row 2 scores 1000 - 20 =
        // 980.
        QCOMPARE(window.label2(1)->cellText(), QStringLiteral("01:1:00"));
        QCOMPARE(window.label7(2)->cellText(), QStringLiteral("980"));
        QCOMPARE(window.label1(3)->cellText(), QStringLiteral("unmarked new row"));
        QVERIFY(window.label1(4)->cellText().isEmpty());
        QCOMPARE(game().newScoreRow, NoScoreRow);
        QVERIFY(!window.timer3()->isActive());
        // Three filled rows plus the unmarked one; showing the list adds none.
        QCOMPARE(rowsIn(firstList), 4);
    }

    void scoreThatDoesNotQualifyAsksNothing()
    {
        // Rows run from 2000 down to 1840; a score equal to the lowest finds 17 rows at or above
        // it and does not enter.
        fillList(FindAllStates, 17, 2000); // lowest 1840
        game().gameMode = FindAllStates;
        game().score = 1840;
        bool asked = false;
        answerModal<Form2b>([&asked](Form2b *entry) {
            asked = true;
            entry->close();
        }, 20);
        HighScores window(&m_menu);
        QTest::qWait(300);
        QVERIFY(!asked);
        QCOMPARE(window.shownList(), FindAllStates);
        QCOMPARE(game().newScoreRow, NoScoreRow);
        QVERIFY(!window.timer3()->isActive());
        QCOMPARE(rowsIn(FindAllStates), 17);
        QCOMPARE(window.label7(16)->cellText(), QStringLiteral("1840"));
    }

    void qualifyingScoreAsksTheNameThenStoresAndBlinksIt()
    {
        fillList(PickStates, 17, 1000); // 1000 down to 840
        game().gameMode = PickStates;
        // Scores 1000 down to 910, ten rows, stand above 905, so it lands at index 10.
        game().score = 905;
        game().timeText = QStringLiteral("01:02:03");
        bool ownerOnScreen = true;
        // The entry records whether its parent is on screen while the name is asked, then types a
        // name with blanks and confirms it with Return.
        answerModal<Form2b>([&ownerOnScreen](Form2b *entry) {
            ownerOnScreen = entry->parentWidget()->isVisible();
            QTest::keyClicks(entry->text1(), " Zed ");
            QTest::keyClick(entry->text1(), Qt::Key_Return);
        });
        HighScores window(&m_menu);
        QVERIFY(!ownerOnScreen);
        QCOMPARE(game().playerName, QStringLiteral(" Zed "));
        // 1000 .. 910 stand above it: row 10. The old 17th (840) went when the list was read.
        QCOMPARE(game().newScoreRow, 10);
        QCOMPARE(window.label1(10)->cellText(), QStringLiteral(" Zed "));
        QCOMPARE(window.label2(10)->cellText(), QStringLiteral("01:02:03"));
        QCOMPARE(window.label7(10)->cellText(), QStringLiteral("905"));
        // With the new row in, the lowest row kept is 850, and the store holds 17 rows.
        QCOMPARE(window.label7(16)->cellText(), QStringLiteral("850"));
        QCOMPARE(rowsIn(PickStates), 17);
        QVERIFY(window.timer3()->isActive());

        // The blink: the row vanishes into the window colour, then comes back white.
        game().newScoreBlinkOn = true;
        // Blink on means shown, so this tick turns the three cells of row 10 to the window colour
        // while row 9 stays white; the next tick turns them white again.
        window.timer3Tick();
        QVERIFY(!game().newScoreBlinkOn);
        for (QWidget *cell : {(QWidget *)window.label1(10), (QWidget *)window.label2(10), (QWidget *)window.label7(10)})
            QCOMPARE(textColour(cell), WindowColour);
        QCOMPARE(textColour(window.label1(9)), White);
        window.timer3Tick();
        QVERIFY(game().newScoreBlinkOn);
        QCOMPARE(textColour(window.label7(10)), White);

        // Not on the other lists; again when the cycle brings this list back.
        changeList(window);
        QCOMPARE(window.shownList(), FindAllStates);
        QVERIFY(window.timer3()->isActive());
        const QColor before = textColour(window.label1(10));
        window.timer3Tick();
        QCOMPARE(textColour(window.label1(10)), before);
        // Lists go 1, 2, 3, 1, so two more changes after Find All States bring Pick States back.
        changeList(window);
        changeList(window);
        QCOMPARE(window.shownList(), PickStates);
        QCOMPARE(game().newScoreRow, 10);
        window.timer3Tick();
        QCOMPARE(textColour(window.label1(10)), WindowColour);
    }

    void closingTheNameEntryStoresTheEarlierName_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::newRow("earlier entry") << QString("Ann");
        QTest::newRow("first entry of the run") << QString("");
    }
    void closingTheNameEntryStoresTheEarlierName()
    {
        // Closing the entry without confirming stores the name of the earlier entry, even an empty
        // one, and the typed text is dropped.
        QFETCH(QString, earlier);
        game().gameMode = PickNames;
        game().playerName = earlier;
        game().score = 0; // an empty list takes any score
        answerModal<Form2b>([](Form2b *entry) {
            QTest::keyClicks(entry->text1(), "not confirmed");
            entry->close();
        });
        HighScores window(&m_menu);
        const QList<ScoreRow> rows = readScoreList(PickNames);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().name, earlier);
        QVERIFY(rows.first().isNew);
        // The only row of the list is row 0.
        QCOMPARE(game().newScoreRow, 0);
    }

    void fadeOutChangesTheListAndFadesIn()
    {
        fillList(PickStates, 5);
        fillList(FindAllStates, 2);
        game().gameMode = PickStates;
        game().showScoresOnly = 1;
        HighScores window(&m_menu);
        window.timer3()->start(); // the fade must stop it
        // The tick sets fadingOut with fadeStep 1, starts Timer2 and stops the blink.
        window.timer1Tick();
        QVERIFY(game().fadingOut);
        QCOMPARE(game().fadeStep, 1);
        QVERIFY(window.timer2()->isActive());
        QVERIFY(!window.timer3()->isActive());

        // Red falls 18 a tick from 219 to 75, the window colour, on the ninth tick; the text, the
        // column heads and the title's background all follow the fade colour.
        const QList<QColor> fadeOut{{219, 221, 242}, {201, 204, 235}, {183, 187, 229}, {165, 170, 223}, {147, 153, 216},
                                    {129, 136, 209}, {111, 119, 203}, {93, 102, 197},  {75, 85, 190}};
        for (const QColor &expected : fadeOut) {
            window.timer2Tick();
            QCOMPARE(fadeColour(), expected);
            QCOMPARE(textColour(window.label1(0)), expected);
            QCOMPARE(textColour(window.label7(16)), expected);
            QCOMPARE(textColour(window.columnHead(2)), expected);
            QCOMPARE(window.label3()->palette().color(QPalette::Window), expected);
        }
        QCOMPARE(window.shownList(), PickStates);

        window.timer2Tick(); // the list changes while it is invisible
        QCOMPARE(window.shownList(), FindAllStates);
        QCOMPARE(window.label3()->text(), QStringLiteral("Find All States High Scores"));
        // The change ends the fade-out: the step resets, the blink restarts in its on state, and
        // the text starts in the window colour.
        QVERIFY(!game().fadingOut);
        QCOMPARE(game().fadeStep, 0);
        QVERIFY(game().newScoreBlinkOn);
        QCOMPARE(textColour(window.label1(0)), WindowColour);
        QCOMPARE(window.label1(0)->cellText(), QStringLiteral("m2-0"));
        for (int r = 2; r < HighScores::Rows; ++r) // the longer list before leaves nothing behind
            QVERIFY(window.label1(r)->cellText().isEmpty() && window.label7(r)->cellText().isEmpty());

        // Red climbs 18 a tick from 93 to 255 in ten ticks, ending at white.
        const QList<QColor> fadeIn{{93, 102, 196},  {111, 119, 203}, {129, 136, 210}, {147, 153, 216}, {165, 170, 222},
                                   {183, 187, 229}, {201, 204, 236}, {219, 221, 242}, {237, 238, 248}, {255, 255, 255}};
        for (const QColor &expected : fadeIn) {
            window.timer2Tick();
            QCOMPARE(fadeColour(), expected);
            QCOMPARE(textColour(window.label2(8)), expected);
            QCOMPARE(window.label3()->palette().color(QPalette::Window), expected);
        }
        QVERIFY(window.timer2()->isActive());
        // One more tick stops the fade and hands over to the blink timer.
        window.timer2Tick();
        QVERIFY(!window.timer2()->isActive());
        QVERIFY(window.timer3()->isActive());
        QCOMPARE(fadeColour(), White);
    }

    void listsFollowInTheOrderOneTwoThree()
    {
        game().gameMode = PickNames;
        game().showScoresOnly = 1;
        HighScores window(&m_menu);
        QList<int> order{window.shownList()};
        for (int change = 0; change < 4; ++change) {
            changeList(window);
            order << window.shownList();
        }
        // Opening on list 3, the cycle goes 3, 1, 2 and then wraps round to 3 and 1.
        QCOMPARE(order, (QList<int>{3, 1, 2, 3, 1}));
    }

    void showingAListTrimsItsEighteenthRow()
    {
        // 18 rows; reading the list for the window deletes the 18th, m3-17, from the store.
        fillList(PickNames, 18);
        game().gameMode = PickNames;
        game().showScoresOnly = 1;
        HighScores window(&m_menu);
        QCOMPARE(window.label1(16)->cellText(), QStringLiteral("m3-16"));
        QCOMPARE(rowsIn(PickNames), 17);
    }

    void eraseButtonsAskThenClearTheirOwnList_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("yes");
        // Buttons and lists are not in the same order: button 2 clears list 3 (Pick Names) and
        // button 3 clears list 2 (Find All States).
        QTest::newRow("Picture1 yes") << 1 << 1 << "Clear The Pick States High Score List?" << true;
        QTest::newRow("Picture1 no") << 1 << 1 << "Clear The Pick States High Score List?" << false;
        QTest::newRow("Picture2 yes") << 2 << 3 << "Clear The Pick Names High Score List?" << true;
        QTest::newRow("Picture3 yes") << 3 << 2 << "Clear The Find All States High Score List?" << true;
        QTest::newRow("Picture3 no") << 3 << 2 << "Clear The Find All States High Score List?" << false;
    }
    void eraseButtonsAskThenClearTheirOwnList()
    {
        QFETCH(int, button);
        QFETCH(int, list);
        QFETCH(QString, question);
        QFETCH(bool, yes);
        for (Integer mode : {PickStates, FindAllStates, PickNames})
            fillList(mode, 4);
        game().gameMode = static_cast<Integer>(list);
        game().showScoresOnly = 1;
        HighScores window(&m_menu);
        window.show();
        QString caption, text;
        bool pressedFaceShown = false;
        // While the question is open the pressed face must show instead of the raised one, and Yes
        // must be the default button.
        answerModal<QMessageBox>([&](QMessageBox *box) {
            caption = box->windowTitle();
            text = box->text();
            pressedFaceShown = window.eraseFace(button, 1)->isVisible() && !window.eraseFace(button, 0)->isVisible();
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        // The click blocks in the message box's own loop until the watcher answers it.
        QTest::mouseClick(window.eraseFace(button, 0), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Tarvolo"));
        QCOMPARE(text, question);
        QVERIFY(pressedFaceShown);
        QVERIFY(window.eraseFace(button, 0)->isVisible());
        QVERIFY(!window.eraseFace(button, 1)->isVisible());
        // Only the button's own list is emptied, and only on Yes.
        for (Integer mode : {PickStates, FindAllStates, PickNames})
            QCOMPARE(rowsIn(mode), mode == list && yes ? 0 : 4);
        // The rows on the screen stay until the cycle shows the list again.
        QCOMPARE(window.label1(0)->cellText(), QStringLiteral("m%1-0").arg(list));
    }

    void escapeDoesNotLeaveTheWindow()
    {
        game().showScoresOnly = 1;
        QPointer<HighScores> window = new HighScores(&m_menu);
        bool openAfterEscape = false;
        // The watcher runs inside the modal loop that showModal starts below.
        answerModal<HighScores>([&openAfterEscape](HighScores *shown) {
            QTest::keyClick(shown, Qt::Key_Escape);
            openAfterEscape = shown->isVisible();
            shown->close();
        });
        WindowServices::showModal(window);
        QVERIFY(openAfterEscape);
        QVERIFY(window.isNull()); // unloaded: the next opening loads it afresh
    }

    void namesOfAnyKindKeepTheCellOnOneLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("100000 characters") << QString(100000, QChar('W'));
        QTest::newRow("line breaks and tabs") << QString("Ann\nBob\tCy\r\x01");
        QTest::newRow("right to left") << QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd");
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600");
        QTest::newRow("markup") << QString("<b>bold</b> &amp; <img src=x>");
    }
    void namesOfAnyKindKeepTheCellOnOneLine()
    {
        QFETCH(QString, name);
        addScore(PickStates, name, 10, "00:10:00");
        game().showScoresOnly = 1;
        HighScores window(&m_menu);
        ScoreCell *cell = window.label1(0);
        QCOMPARE(cell->cellText(), name.left(LongestCell)); // of a long name only the first characters are read
        const QString shown = cell->text();
        // Line breaks and tabs never reach the shown text, and the cell uses plain text, so markup
        // is printed rather than rendered.
        QVERIFY(!shown.contains('\n') && !shown.contains('\r') && !shown.contains('\t'));
        QCOMPARE(cell->textFormat(), Qt::PlainText);
        // The shown text fits the cell's width, and its height stays under two lines.
        QVERIFY(cell->fontMetrics().horizontalAdvance(shown) <= cell->width());
        QVERIFY(cell->sizeHint().height() < 2 * cell->fontMetrics().lineSpacing());
        // Row 1 keeps its place, 16 pixels below row 0, whatever row 0 holds.
        QCOMPARE(window.label1(1)->geometry(), QRect(14, 80, 120, 17));
        // A name longer than LongestCell is cut with an ellipsis, leaving well under 100
        // characters on screen.
        if (name.size() > LongestCell)
            QVERIFY(shown.endsWith(QChar(0x2026)) && shown.size() < 100);
    }

    void realTimersAreWired()
    {
        fillList(PickStates, 3);
        game().gameMode = PickStates;
        // 2000 beats every filled row, so the row lands at 0; this time the entry is confirmed
        // with its button.
        game().score = 2000;
        answerModal<Form2b>([](Form2b *entry) { entry->command1()->click(); });
        HighScores window(&m_menu);
        QCOMPARE(game().newScoreRow, 0);
        // Timer3 blinks the new row by itself.
        QTRY_COMPARE_WITH_TIMEOUT(textColour(window.label1(0)) != textColour(window.label1(1)), true, 2000);
        // Timer1 (shortened here) starts a fade that Timer2 runs to the next list.
        window.timer1()->start(50);
        QTRY_VERIFY_WITH_TIMEOUT(window.timer2()->isActive(), 3000);
        // Once the fade runs, Timer1 goes back to 6 s so that it does not start another fade
        // before this one ends.
        window.timer1()->start(6000);
        // After the change the fade-in finishes, leaving white text and the blink timer running
        // again.
        QTRY_COMPARE_WITH_TIMEOUT(window.shownList(), FindAllStates, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!window.timer2()->isActive(), 3000);
        QCOMPARE(textColour(window.label1(0)), White);
        QVERIFY(window.timer3()->isActive());
    }

    // Enter closes the window; Tab reaches the erase buttons, Space presses
    // one, and its question is answered by keys.
    void keyboardAlone()
    {
        for (Integer mode : {PickStates, FindAllStates, PickNames})
            fillList(mode, 4);
        game().gameMode = PickStates;
        game().showScoresOnly = 1;
        QPointer<HighScores> window = new HighScores(&m_menu);
        QStringList seen;
        answerModal<HighScores>([&](HighScores *shown) {
            QVERIFY(QTest::qWaitForWindowActive(shown));
            // Focus starts on the window itself; three Tabs visit erase buttons 1, 2 and 3 in
            // turn.
            QCOMPARE(QApplication::focusWidget(), shown); // no erase button is one key away at first
            for (int b = 1; b <= 3; ++b) {
                QTest::keyClick(shown->windowHandle(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), shown->eraseFace(b, 0));
            }
            // "Erase Find All": No by Escape, then Yes by Enter (the default).
            for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
                // Button 3 is Find All States: Escape answers No and keeps its 4 rows, while
                // Return takes the default Yes and empties the list.
                answerModal<QMessageBox>([&seen, key](QMessageBox *box) {
                    seen << box->text();
                    QVERIFY(QTest::qWaitForWindowActive(box));
                    QTest::keyClick(box->windowHandle(), Qt::Key(key));
                });
                QTest::keyClick(shown->windowHandle(), Qt::Key_Space);
                QCOMPARE(rowsIn(FindAllStates), key == Qt::Key_Escape ? 4 : 0);
                // The focus is kept for the raised face; the window system
                // gives it back with the window's activation.
                QCOMPARE(shown->focusWidget(), shown->eraseFace(3, 0));
                shown->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(shown));
                QCOMPARE(QApplication::focusWidget(), shown->eraseFace(3, 0));
            }
            // Enter on a focused erase button is the window's: it closes it.
            QTest::keyClick(shown->windowHandle(), Qt::Key_Return);
            // Should Enter leave the window open, the marker makes the comparison below fail, and
            // the window is closed so that showModal can return.
            if (shown->isVisible()) {
                seen << QStringLiteral("still open");
                shown->close();
            }
        });
        WindowServices::showModal(window);
        QCOMPARE(seen, (QStringList{"Clear The Find All States High Score List?",
                                    "Clear The Find All States High Score List?"}));
        QVERIFY(window.isNull());
        // Clearing Find All States leaves the other two lists at 4 rows each.
        QCOMPARE(rowsIn(PickStates), 4);
        QCOMPARE(rowsIn(PickNames), 4);
    }

    // A screen reader finds the erase buttons as buttons it can press, and
    // reads the rows that hold a score in order, each as rank and name, time,
    // score, and no empty row.
    void screenReadersReadRowsAndButtons()
    {
        fillList(PickNames, 3);
        game().gameMode = PickNames;
        game().showScoresOnly = 1;
        HighScores window(&m_menu);
        for (int b = 1; b <= 3; ++b) {
            // Each raised erase face must be a Button carrying its accessible name and a press
            // action.
            QAccessibleInterface *button = QAccessible::queryAccessibleInterface(window.eraseFace(b, 0));
            QCOMPARE(button->role(), QAccessible::Button);
            QCOMPARE(button->text(QAccessible::Name), window.eraseFace(b, 0)->accessibleName());
            QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&window);
        QStringList cells;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface *child = list->child(i);
            // Of the window's accessible children only score cells are read; heads, title and
            // buttons are skipped.
            if (qobject_cast<ScoreCell *>(child->object()))
                cells << child->text(QAccessible::Name);
        }
        QCOMPARE(cells.size(), 3 * 3); // the empty rows below the three are not read out
        // Cells come in row order (name, time, score), each name giving its rank as row r+1 and
        // each cell's text ending with what the cell holds.
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(cells[3 * r], window.label1(r)->accessibleName());
            QCOMPARE(cells[3 * r + 1], window.label2(r)->accessibleName());
            QCOMPARE(cells[3 * r + 2], window.label7(r)->accessibleName());
            QVERIFY(cells[3 * r].contains(QStringLiteral("row %1").arg(r + 1)));
            QVERIFY(cells[3 * r].endsWith(window.label1(r)->cellText()));
            QVERIFY(cells[3 * r + 1].endsWith(window.label2(r)->cellText()));
            QVERIFY(cells[3 * r + 2].endsWith(window.label7(r)->cellText()));
            QVERIFY(!window.label7(r)->cellText().isEmpty());
        }
    }

    // Tab to an erase button: its focus mark is a band at the edge, plainly
    // seen and clear of the button's lettering.
    void eraseButtonFocusMarkClearOfLettering()
    {
        game().gameMode = PickStates;
        game().showScoresOnly = 1;
        HighScores window(&m_menu);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (int b = 1; b <= 3; ++b) {
            QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
            PictureBox *face = window.eraseFace(b, 0);
            QVERIFY(face->hasFocus());
            // The face is grabbed focused and then unfocused, and focus is put back;
            // focusMarkFault compares the two pictures and returns an empty string when the mark
            // passes.
            const QImage marked = face->grab().toImage();
            window.setFocus();
            const QImage plain = face->grab().toImage();
            face->setFocus();
            const QString fault = focusMarkFault(marked, plain);
            QVERIFY2(fault.isEmpty(), qPrintable(face->accessibleName() + ": " + fault));
        }
        window.timer1()->stop();
    }

private:
    // Counts every row of a table by asking for scores at or above the lowest Long; it takes an
    // int so that the fetched list numbers pass without casts.
    static int rowsIn(int mode) { return countScoresAtLeast(static_cast<Integer>(mode), std::numeric_limits<Long>::min()); }
};

QTEST_MAIN(TestHighScores)
#include "test_highscores.moc"
