/*
 * Tests the end-of-game results: the score and the five lines computed from a game state, the
 * results window Form2 that shows them, and the review window opened from it. Most tests fill the
 * shared game() state, build a Form2 under a throwaway menu widget, and read back its labels, the
 * score it writes into game(), and its buttons. Modal windows are driven from inside their own
 * event loops. A zero-delay timer or an answerModal handler acts on the active modal window while
 * WindowServices::showModal blocks. A QPointer then shows whether the window was deleted once
 * closed.
 */
#include "form2.h"
#include "gameresult.h"
#include "gamestate.h"
#include "modalanswer.h"
#include "programfolder.h"
#include "reviewmap.h"
#include "reviewwindow.h"
#include "windowservices.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Each slot is one test; a slot ending in _data supplies rows, and the slot of the same name
// without the suffix runs once per row.
class TestResults : public QObject
{
    Q_OBJECT

private slots:
    // Form2 reads game() and writes the computed score back into it, so every test starts from a
    // fresh GameState and sees no other test's answers or score.
    void init() { game() = GameState{}; }

    void scoreAndLines_data()
    {
        QTest::addColumn<int>("gameMode");
        QTest::addColumn<int>("statesRight");
        QTest::addColumn<float>("elapsedSeconds");
        QTest::addColumn<bool>("aborted");
        QTest::addColumn<int>("score");
        QTest::addColumn<QStringList>("lines"); // lines 2 to 5

        // The rows expect 100 points off per state wrong, a time bonus of 1800 less 10 a second
        // floored at 0, and 500 more for all 48 right: 0 + (1800 - 1000) + 500 = 1300.
        QTest::newRow("all right in 100 s")
            << 1 << 48 << 100.0f << false << 1300
            << QStringList{"0 States wrong = -0 points", "Time Bonus = 800 points",
                           "Mega Bonus for All States = 500 points", "Your Score = 1300 points"};
        // In this mode the mega bonus line still reads 500, but the score is the time bonus alone:
        // 1800 - 900 = 900.
        QTest::newRow("find all: no mega bonus in the score")
            << 2 << 48 << 90.0f << false << 900
            << QStringList{"0 States wrong = -0 points", "Time Bonus = 900 points",
                           "Mega Bonus for All States = 500 points", "Your Score = 900 points"};
        // -300 + 0 + 0 = -300, and the score is floored at 0 just as the bonus is.
        QTest::newRow("too slow: bonus clamped, score clamped")
            << 3 << 45 << 200.0f << false << 0
            << QStringList{"3 States wrong = -300 points", "Time Bonus = 0 points",
                           "Mega Bonus for All States = 0 points", "Your Score = 0 points"};
        // -300 + (1800 - 952.5) = 547.5, which rounds half to even to 548; in the next row 546.5
        // rounds to 546.
        QTest::newRow("fraction 547.5 rounds up to even")
            << 1 << 45 << 95.25f << false << 548
            << QStringList{"3 States wrong = -300 points", "Time Bonus = 847.5 points",
                           "Mega Bonus for All States = 0 points", "Your Score = 548 points"};
        QTest::newRow("fraction 546.5 rounds down to even")
            << 1 << 45 << 95.35f << false << 546
            << QStringList{"3 States wrong = -300 points", "Time Bonus = 846.5 points",
                           "Mega Bonus for All States = 0 points", "Your Score = 546 points"};
        // 1800 - 123.4 gives 1676.6, printed with its one decimal; adding 500 gives 2176.6, which
        // rounds to 2177.
        QTest::newRow("fraction shown in its shortest form")
            << 3 << 48 << 12.34f << false << 2177
            << QStringList{"0 States wrong = -0 points", "Time Bonus = 1676.6 points",
                           "Mega Bonus for All States = 500 points", "Your Score = 2177 points"};
        // -4800 + 1800 = -3000, floored at 0.
        QTest::newRow("nothing right at once")
            << 1 << 0 << 0.0f << false << 0
            << QStringList{"48 States wrong = -4800 points", "Time Bonus = 1800 points",
                           "Mega Bonus for All States = 0 points", "Your Score = 0 points"};
        QTest::newRow("mega bonus lifts a slow game")
            << 1 << 48 << 250.0f << false << 500
            << QStringList{"0 States wrong = -0 points", "Time Bonus = 0 points",
                           "Mega Bonus for All States = 500 points", "Your Score = 500 points"};
        // The 28 wrong and the bonus of 1800 - 305 = 1495 are still shown, but an aborted game
        // scores 0 and the last line says so instead of a number.
        QTest::newRow("aborted: lines as computed, score 0")
            << 1 << 20 << 30.5f << true << 0
            << QStringList{"28 States wrong = -2800 points", "Time Bonus = 1495 points",
                           "Mega Bonus for All States = 0 points", "Your Score = Game Aborted"};
    }
    void scoreAndLines()
    {
        QFETCH(int, gameMode);
        QFETCH(int, statesRight);
        QFETCH(float, elapsedSeconds);
        QFETCH(bool, aborted);
        QFETCH(int, score);
        QFETCH(QStringList, lines);

        // computeGameResult is given this state directly, so the shared game() plays no part here.
        GameState state;
        state.gameMode = static_cast<Integer>(gameMode);
        state.statesRight = static_cast<Integer>(statesRight);
        state.elapsedSeconds = elapsedSeconds;
        state.gameAborted = aborted;
        state.timeText = QStringLiteral("01:07:42");
        const GameResult result = computeGameResult(state);
        QCOMPARE(result.score, score);
        QCOMPARE(result.lines.size(), 5);
        // The time line always comes first and shows timeText unchanged.
        QCOMPARE(result.lines.first(), QStringLiteral("Your Time was 01:07:42"));
        QCOMPARE(result.lines.mid(1), lines);
    }

    // A practice round tells how many of its states were right and the time;
    // no bonus, no score to set against the lists.
    void practiceRoundCountsItsOwnStates_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<Integer>>("questions");
        QTest::addColumn<int>("statesRight");
        QTest::addColumn<int>("wrongClicks");
        QTest::addColumn<bool>("aborted");
        QTest::addColumn<QStringList>("lines"); // lines 2 to 5
        QTest::newRow("one of three wrong")
            << int(PickStates) << QList<Integer>{4, 9, 30} << 2 << 1 << false
            << QStringList{"2 of 3 States right", "", "", "Practice round: not scored"};
        // One state takes the singular "State", and answering every asked state right earns no
        // mega bonus in practice.
        QTest::newRow("a single state, right: no mega bonus")
            << int(PickNames) << QList<Integer>{12} << 1 << 0 << false
            << QStringList{"1 of 1 State right", "", "", "Practice round: not scored"};
        // Only the Find All States row reports wrong answers, here the three wrong clicks the test
        // appends to the answer record.
        QTest::newRow("find all: the wrong answers on the way")
            << int(FindAllStates) << QList<Integer>{4, 9} << 2 << 3 << false
            << QStringList{"2 of 2 States right", "3 wrong answers on the way", "", "Practice round: not scored"};
        QTest::newRow("aborted")
            << int(PickStates) << QList<Integer>{4, 9, 30} << 1 << 0 << true
            << QStringList{"1 of 3 States right", "", "", "Practice Aborted"};
    }
    void practiceRoundCountsItsOwnStates()
    {
        QFETCH(int, mode);
        QFETCH(QList<Integer>, questions);
        QFETCH(int, statesRight);
        QFETCH(int, wrongClicks);
        QFETCH(bool, aborted);
        QFETCH(QStringList, lines);
        QWidget menu;
        game().gameMode = Integer(mode);
        game().practiceQuestions = questions;
        game().questionCount = Integer(questions.size());
        game().statesRight = Integer(statesRight);
        game().gameAborted = aborted;
        game().elapsedSeconds = 3.5f;
        game().timeText = QStringLiteral("00:03:50");
        // The leftover 777 must come back as 0: building the window sets game().score, and a
        // practice round scores nothing.
        game().score = 777;
        // Each wrong click is recorded as the first question answered with state 44 and marked
        // wrong.
        for (int i = 0; i < wrongClicks; ++i)
            game().answerRecord.answers.append({questions.first(), Integer(44), AnswerControl::StateWindow, false, 1.0f});
        // The window is deleted on closing, so the QPointer turns null once Ok is clicked, while
        // the menu widget still exists.
        QPointer<Form2> results = new Form2(&menu);
        QCOMPARE(results->windowTitle(), QStringLiteral("Practice"));
        QCOMPARE(results->label2(1)->text(), QStringLiteral("Your Time was 00:03:50"));
        for (int line = 2; line <= 5; ++line)
            QCOMPARE(results->label2(line)->text(), lines.at(line - 2));
        QCOMPARE(game().score, 0);
        // Shown: "Ok" closes it as after a game.
        QTimer::singleShot(0, this, [] {
            // The zero timer fires only after showModal's event loop starts, so by then the
            // results window is the active modal widget.
            auto *shown = qobject_cast<Form2 *>(QApplication::activeModalWidget());
            QVERIFY(shown);
            QTest::mouseClick(shown->command2(), Qt::LeftButton);
        });
        // Blocks until the window closes.
        WindowServices::showModal(results);
        QVERIFY(results.isNull());
    }

    void missTextSaysWhatWasAskedAndGiven_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<bool>("capitals");
        QTest::addColumn<QString>("text");
        QTest::newRow("state window")
            << int(AnswerControl::StateWindow) << false << QStringLiteral("Asked Nebraska, you clicked Kansas \u2014 42.10 s");
        // A star miss reads like a state window miss; only a name button adds "the name", and
        // capitals put each capital first with its state in parentheses.
        QTest::newRow("star, capitals") << int(AnswerControl::Star) << true
                                        << QStringLiteral("Asked Lincoln (Nebraska), you clicked Topeka (Kansas) \u2014 42.10 s");
        QTest::newRow("name button")
            << int(AnswerControl::NameButton) << false << QStringLiteral("Asked Nebraska, you clicked the name Kansas \u2014 42.10 s");
        QTest::newRow("name button, capitals")
            << int(AnswerControl::NameButton) << true
            << QStringLiteral("Asked Lincoln (Nebraska), you clicked the name Topeka (Kansas) \u2014 42.10 s");
    }
    void missTextSaysWhatWasAskedAndGiven()
    {
        QFETCH(int, control);
        QFETCH(bool, capitals);
        QFETCH(QString, text);
        // Asked 24, given 13, wrong, after 42.1 s, which the text shows with two decimals as 42.10
        // s.
        const RecordedAnswer miss{24, 13, AnswerControl(control), false, 42.1f};
        QCOMPARE(ReviewWindow::missText(miss, capitals), text);
    }

    void nameButtonMissesDrawNoArrow()
    {
        // StateAreas::fromAssetTree below reads the asset tree beside the program, so the folder
        // is set to the build's.
        ProgramFolder::setPath(QStringLiteral(TARVOLO_PROGRAM_FOLDER));
        fillCatalogue(game());
        game().gameMode = PickNames;
        game().answerRecord.answers = {{24, 13, AnswerControl::NameButton, false, 3.0f},
                                       {40, 40, AnswerControl::NameButton, true, 5.0f}};
        QWidget menu;
        ReviewWindow review(&menu);
        // Only misses are listed: the right answer for state 40 adds no row.
        QCOMPARE(review.missList()->count(), 1);
        QVERIFY(review.map()->arrow(0).isNull());
        // No row is chosen before the grab, so the colours checked are those of the map with no
        // miss selected.
        review.missList()->setCurrentRow(-1);
        const QImage map = review.map()->grab().toImage();
        const StateAreas areas = StateAreas::fromAssetTree();
        const auto shown = [&](int n) {
            // Samples the pixel at a state's deepest point, mapped into widget coordinates and
            // scaled by the image's device pixel ratio for high-DPI screens.
            return QColor(map.pixel((review.map()->fromMap(areas.deepestPoint(n)) * map.devicePixelRatio()).toPoint()));
        };
        QCOMPARE(shown(24), ReviewMap::MissedColour);
        QCOMPARE(shown(40), ReviewMap::RightColour);
        // The state given by mistake is painted the same as state 12, which took no part in the
        // game.
        QCOMPARE(shown(13), shown(12));
        // Only the missed state gets a label; the state given by mistake does not.
        QCOMPARE(review.map()->labels().size(), 1);
        QCOMPARE(review.map()->labels()[0].state, 24);
        QCOMPARE(review.map()->accessibleDescription(), QStringLiteral("Missed in red: Nebraska"));
    }

    void reviewButtonOnlyAfterAMiss()
    {
        ProgramFolder::setPath(QStringLiteral(TARVOLO_PROGRAM_FOLDER));
        QWidget menu;
        game().gameMode = PickStates;
        fillCatalogue(game());
        game().answerRecord.answers = {{5, 5, AnswerControl::StateWindow, true, 1.0f}};
        auto *allRight = new Form2(&menu);
        // With every answer right there is nothing to review, so the button stays hidden.
        QVERIFY(allRight->reviewButton()->isHidden());
        delete allRight;

        game().answerRecord.answers.append({24, 13, AnswerControl::Star, false, 2.5f});
        QPointer<Form2> results = new Form2(&menu);
        QPushButton *review = results->reviewButton();
        QVERIFY(!review->isHidden());
        QCOMPARE(review->text(), QStringLiteral("Review"));
        QCOMPARE(review->accessibleName(), QStringLiteral("Review"));
        // Beside "Ok", in its look; "Ok" keeps its place and stays the default.
        QCOMPARE(results->command2()->geometry(), QRect(152, 192, 49, 30));
        QCOMPARE(review->y(), 192);
        QCOMPARE(review->height(), 30);
        QVERIFY(review->x() > results->command2()->geometry().right());
        QVERIFY(results->command2()->isDefault());
        QVERIFY(!review->isDefault());

        // The review opens over the results; closing it returns there, and
        // "Practice these" closes both with a request for the round.
        int practiceRequests = 0;
        // The practice button in the second review should reach the results window as exactly one
        // practiceRequested.
        connect(results, &Form2::practiceRequested, this, [&] { ++practiceRequests; });
        QStringList seen;
        // Once the results window is modal, a zero timer opens the first review.
        QTimer::singleShot(0, this, [&] {
            QTest::mouseClick(qobject_cast<Form2 *>(QApplication::activeModalWidget())->reviewButton(), Qt::LeftButton);
        });
        // The first review records its miss line and closes. The results, modal again, record
        // their title, open a second review and press its practice button, which closes both
        // windows.
        answerModal<ReviewWindow>([&](ReviewWindow *window) {
            seen << window->missList()->item(0)->text();
            window->closeButton()->click();
            answerModal<Form2>([&](Form2 *again) {
                seen << again->windowTitle();
                QTimer::singleShot(0, again, [again] { QTest::mouseClick(again->reviewButton(), Qt::LeftButton); });
                answerModal<ReviewWindow>([](ReviewWindow *second) { second->practiceButton()->click(); });
            });
        });
        WindowServices::showModal(results);
        QVERIFY(results.isNull());
        // The miss line shows its time with two decimals, and the title proves the results window
        // came back between the two reviews.
        QCOMPARE(seen, (QStringList{QStringLiteral("Asked Nebraska, you clicked Kansas \u2014 2.50 s"),
                                    QStringLiteral("Your Score")}));
        QCOMPARE(practiceRequests, 1);
    }

    void windowShowsResultAndStoresScore()
    {
        QWidget menu;
        game().gameMode = PickStates;
        game().statesRight = 45;
        game().elapsedSeconds = 95.25f;
        game().timeText = QStringLiteral("01:35:25");
        game().score = 12345;

        QPointer<Form2> results = new Form2(&menu);
        // The preset 12345 is replaced: 45 right in 95.25 s gives 548, the same as the 547.5 row
        // above.
        QCOMPARE(game().score, 548);
        QCOMPARE(results->windowTitle(), QStringLiteral("Your Score"));
        QCOMPARE(results->size(), QSize(353, 231));
        QCOMPARE(results->palette().color(QPalette::Window), QColor(75, 85, 190));
        QCOMPARE(results->label2(0)->text(), QStringLiteral("Finished!"));
        QCOMPARE(results->label2(0)->geometry(), QRect(96, 0, 169, 24));
        QCOMPARE(results->label2(1)->text(), QStringLiteral("Your Time was 01:35:25"));
        QCOMPARE(results->label2(5)->text(), QStringLiteral("Your Score = 548 points"));
        QCOMPARE(results->label2(5)->geometry(), QRect(16, 160, 318, 23));
        QCOMPARE(results->label2(3)->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(results->label2(0)->font().bold());
        QVERIFY(!results->label2(1)->font().bold());
        QCOMPARE(results->command2()->text(), QStringLiteral("Ok"));
        QCOMPARE(results->command2()->geometry(), QRect(152, 192, 49, 30));
        // No label takes focus, so focus can rest on Ok, which the Enter and Escape tests check.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(results->label2(i)->focusPolicy(), Qt::NoFocus);
        QVERIFY(!results->command2()->accessibleName().isEmpty());

        // "Ok" closes and unloads the window; showing it modally returns.
        QTimer::singleShot(0, this, [] {
            auto *shown = qobject_cast<Form2 *>(QApplication::activeModalWidget());
            QVERIFY(shown);
            QTest::mouseClick(shown->command2(), Qt::LeftButton);
        });
        WindowServices::showModal(results);
        QVERIFY(results.isNull());
    }

    void everyShowingComputesAfresh()
    {
        QWidget menu;
        game().gameMode = PickStates;
        game().statesRight = 48;
        game().elapsedSeconds = 100;
        // Building a window and deleting it at once is enough to compute and store the score.
        delete new Form2(&menu);
        QCOMPARE(game().score, 1300);
        game().gameAborted = true;
        // The second window recomputes from the changed state rather than keeping the 1300 stored
        // before.
        auto *again = new Form2(&menu);
        QCOMPARE(game().score, 0);
        QCOMPARE(again->label2(5)->text(), QStringLiteral("Your Score = Game Aborted"));
        delete again;
    }

    // A screen reader reads the heading and the five lines in their order.
    void linesReadInOrder()
    {
        QWidget menu;
        game().gameMode = PickStates;
        game().statesRight = 45;
        game().elapsedSeconds = 95.25f;
        game().timeText = QStringLiteral("01:35:25");
        Form2 results(&menu);
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&results);
        QStringList read;
        // Only static text children are kept, so the buttons are left out of the reading order
        // being compared.
        for (int i = 0; i < window->childCount(); ++i)
            if (window->child(i)->role() == QAccessible::StaticText)
                read << window->child(i)->text(QAccessible::Name);
        QStringList shown;
        for (int line = 0; line <= 5; ++line)
            shown << results.label2(line)->text();
        QCOMPARE(read, shown);
        QCOMPARE(read.at(1), QStringLiteral("Your Time was 01:35:25"));
    }

    // Back from the review, closed either way, Enter is "Ok": the window
    // closes and no second review opens.
    void enterIsOkAfterTheReview_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Close clicked") << false;
        QTest::newRow("Escape") << true;
    }
    void enterIsOkAfterTheReview()
    {
        QFETCH(bool, byEscape);
        ProgramFolder::setPath(QStringLiteral(TARVOLO_PROGRAM_FOLDER));
        fillCatalogue(game());
        game().gameMode = PickStates;
        game().answerRecord.answers = {{24, 13, AnswerControl::StateWindow, false, 2.5f}};
        QWidget menu;
        QPointer<Form2> results = new Form2(&menu);
        int reviews = 0;
        bool focusOnOk = false;
        bool closedByEnter = false;
        bool reviewClosed = false;
        // The counter is held by a shared_ptr captured by value, so the guard handler below keeps
        // its own reference instead of pointing into this frame.
        const auto reopened = std::make_shared<int>(0);
        QTimer::singleShot(0, this, [] {
            auto *shown = qobject_cast<Form2 *>(QApplication::activeModalWidget());
            shown->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(shown));
            QPushButton *review = shown->reviewButton();
            // Clicks the centre of the review button, where the button itself must receive the
            // press.
            QTest::mouseClick(review, Qt::LeftButton, Qt::NoModifier, review->rect().center());
        });
        answerModal<ReviewWindow>([&](ReviewWindow *review) {
            ++reviews;
            if (byEscape)
                QTest::keyClick(review, Qt::Key_Escape);
            else
                QTest::mouseClick(review->closeButton(), Qt::LeftButton, Qt::NoModifier,
                                  review->closeButton()->rect().center());
            reviewClosed = !review->isVisible();
            review->reject(); // so a key that failed cannot hang the test
            answerModal<Form2>([&](Form2 *again) {
                // The window manager hands the activation back to the results.
                again->activateWindow();
                // If activation never comes back, closing the window ends the modal loop;
                // focusOnOk and closedByEnter stay false, so the test fails rather than hangs.
                if (!QTest::qWaitForWindowActive(again))
                    return again->close(), void();
                focusOnOk = QApplication::focusWidget() == again->command2();
                // A review that opens again over this window is counted and closed.
                QPointer<Form2> owner = again;
                answerModal<ReviewWindow>([owner, reopened](ReviewWindow *second) {
                    // Only a review opened over this results window, while that window still
                    // exists, is counted.
                    if (owner && second->parentWidget() == owner) {
                        ++*reopened;
                        second->reject();
                    }
                }, 50);
                // Return goes to the window handle, as a key from the window system would, not to
                // a chosen widget.
                QTest::keyClick(again->windowHandle(), Qt::Key_Return);
                // The window may already be deleted on closing, so a null results pointer also
                // counts as closed.
                closedByEnter = results.isNull() || !again->isVisible();
                if (!closedByEnter)
                    again->close();
            });
        });
        WindowServices::showModal(results);
        QVERIFY(results.isNull());
        QVERIFY(reviewClosed);
        QCOMPARE(reviews, 1);
        QCOMPARE(*reopened, 0);
        QVERIFY(focusOnOk);
        QVERIFY(closedByEnter);
    }

    // Enter and Escape are "Ok" too: the window is left by keyboard alone.
    void enterOrEscapeIsOk_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // Keypad Enter arrives with KeypadModifier set, as it does from a real keypad.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    }
    void enterOrEscapeIsOk()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QWidget menu;
        game().gameMode = PickStates;
        QPointer<Form2> results = new Form2(&menu);
        bool answered = false;
        bool closedByKey = false;
        QTimer::singleShot(0, this, [&] {
            auto *shown = qobject_cast<Form2 *>(QApplication::activeModalWidget());
            QVERIFY(shown);
            QVERIFY(QTest::qWaitForWindowActive(shown));
            // Focus must start on Ok, so the key needs no prior Tab to reach it.
            QCOMPARE(QApplication::focusWidget(), shown->command2());
            QTest::keyClick(shown->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            answered = true;
            closedByKey = !shown->isVisible();
            shown->close(); // so a key that failed cannot hang the test
        });
        WindowServices::showModal(results);
        QVERIFY(answered);
        QVERIFY(closedByKey);
        QVERIFY(results.isNull()); // closed and unloaded, as by "Ok"
    }
};

// QTEST_MAIN creates the QApplication that the widgets and modal loops need and runs every slot.
// The moc include below supplies TestResults' meta-object, since its Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestResults)
#include "test_results.moc"
