// The board played through the window system: clicks and keys go to the
// top-level window, and Qt's routing by window shape decides who gets them.
#include "boardfixture.h"
#include "form1.h"

#include "assetpaths.h"
#include "boardunits.h"
#include "clocksource.h"
#include "colours.h"
#include "failure.h"
#include "randomsource.h"
#include "settingsstore.h"
#include "statecatalogue.h"
#include "statecolours.h"
#include "windowservices.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>

namespace {

// Every state's base colour is 140, 140, 140; everything else is random.
class GreyStatesRandom : public RandomSource
{
public:
    // Seeding arms the fixed draws: it counts 3 * 48 of them and also seeds the inner time-seeded
    // source, so every draw after those still varies. Before the first seed the count is 0, and
    // every draw comes from m_rest.
    void seedFromTimeOfDay() override { m_colourDraws = 3 * 48; m_rest.seedFromTimeOfDay(); }
    double next() override
    {
        // Each armed draw returns the same value, 20.0 / 45.0, and uses up one count. Once the
        // count reaches 0 this branch stays off until the next seed arms it again.
        if (m_colourDraws > 0) {
            --m_colourDraws;
            return 20.0 / 45.0;
        }
        return m_rest.next();
    }

private:
    // Counts the fixed draws still owed. Only a seed sets it above 0.
    int m_colourDraws = 0;
    // Supplies every draw after the fixed ones, so only the colour draws named in the class
    // comment are pinned.
    TimeSeededRandom m_rest;
};

// Compares pixels, not pixmap objects. Both images are converted to ARGB32 first, so a difference
// in storage format alone cannot fail the test. A file that does not load gives a null image and
// returns false, so a missing asset can never count as shown.
bool showsPicture(const PictureBox *box, const QString &path)
{
    const QImage expected(path);
    return !expected.isNull() && box->hasPicture()
        && box->picture().toImage().convertToFormat(QImage::Format_ARGB32)
        == expected.convertToFormat(QImage::Format_ARGB32);
}

// Reads game().playCapitals when it is called, so the button asset follows the set the current
// game plays. Tests must set playCapitals before asking for a path.
QString buttonPath(AssetKind kind, int n)
{
    return AssetPaths::path(kind, n, game().playCapitals);
}

// The colour of a hovered state and of a state flashing in Pick Names, as the tests below expect
// it.
const QColor White(255, 255, 255);

// What the window system holds of the window: the pixels painted so far, not
// what its widgets would paint if asked now.
QImage paintedPixels(QWidget *window)
{
    // Grabs by window id from the primary screen, so the image is what the window system
    // composited. It is converted to RGB32 so it can be compared pixel for pixel with
    // QWidget::grab in lastAnswerIsPaintedBeforeThePause.
    return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QString accessibleDescription(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Description) : QStringLiteral("<none>");
}

} // namespace

// Drives Form1 through its top-level window and checks the global game() state, the widgets and
// their accessibility. The settings directory, clock and fixture live for the whole run, while
// each test function gets a fresh GameState, fresh settings and its own board.
class Form1Test : public QObject
{
    Q_OBJECT

private:
    // Holds the settings files for the whole run. It must be valid before useTestEnvironment
    // points the board at it.
    QTemporaryDir m_settings;
    // Given to the test environment, so elapsed times come only from set() and advance() and the
    // clock rows can expect exact values.
    ManualClock m_clock;
    // Created in initTestCase only after the test environment is in place.
    std::unique_ptr<BoardFixture> m_fixture;
    // A QPointer so it turns null when the board deletes itself on a close. The tests use this to
    // see an unload, and cleanup's delete is then a no-op.
    QPointer<Form1> m_board;

    // Constructing Form1 is the load. No game is prepared yet, so timers and colours are as the
    // load leaves them.
    Form1 *loadBoard()
    {
        m_board = new Form1;
        return m_board;
    }
    // Reuses the board while it is still alive and loads a new one only after an unload. It waits
    // for exposure because clicks travel through the window handle and need a shown window. qFatal
    // ends the run, since without exposure no click in the test would mean anything.
    Form1 *startGame(GameMode mode)
    {
        // After an unload or a delete, m_board is null here, so this is how a test gets a freshly
        // loaded board.
        if (!m_board)
            loadBoard();
        BoardFixture::prepareGame(m_board, mode);
        if (!QTest::qWaitForWindowExposed(m_board))
            qFatal("board not exposed");
        return m_board;
    }
    // Sends the click to the QWindow, not to a widget. Qt then picks the receiving widget by
    // position, stacking and masks, which is what the shape tests rely on. The point is in board
    // window coordinates.
    void click(const QPoint &point)
    {
        QTest::mouseClick(m_board->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    }
    // Also goes to the window, so the key reaches whichever widget Qt routes it to. That is the
    // board, because the name buttons take no focus.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_board->windowHandle(), k, modifiers);
    }
    // Returns a point, in board window coordinates, that lies inside state n's shape. playCapitals
    // is passed so the fixture works from the set the game plays.
    QPoint pointOf(int n) const { return m_fixture->statePoint(m_board, n, game().playCapitals); }
    // The colour game() currently holds for state n. Brightness changes and new loads move it, so
    // it is read afresh each time.
    QColor colourOf(int n) const { return Colours::toQColor(game().stateColour[n]); }

private slots:
    // The order matters here. The settings directory must exist and the environment must be set
    // before the fixture or any board is created.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        BoardFixture::useTestEnvironment(m_settings.path(), &m_clock);
        // Turns a fatal error into a thrown std::runtime_error that carries its description,
        // instead of the handler's default.
        setFatalErrorHandler([](const QString &description) { throw std::runtime_error(description.toStdString()); });
        m_fixture = std::make_unique<BoardFixture>();
    }
    void init()
    {
        // Resets the global game state. Leaving states and names on the map is then set as the
        // baseline that the data rows change.
        game() = GameState{};
        game().leaveStates = true;
        game().leaveNames = true;
        // Clears the stored settings, so a brightness saved by one test is not loaded by the next.
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarvolo"), QStringLiteral("VIRadozi")).clear();
        // Restores the default random source. A test that set its own did so with an object local
        // to that test.
        RandomSource::setCurrent(nullptr);
        // Every test starts at the same clock reading. The clock rows set their own.
        m_clock.set(1000);
    }
    void cleanup()
    {
        // Deletes the board unless it already deleted itself, in which case the QPointer is null
        // and delete does nothing.
        delete m_board.data();
        // Resets the random source again, because GreyStatesRandom in the brightness test lives on
        // that test's stack and would dangle after it returns.
        RandomSource::setCurrent(nullptr);
    }

    void boardIsBuiltAsDesigned()
    {
        Form1 *board = loadBoard();
        QVERIFY(board->Timer2->isActive()); // running from the load on; the menu sets it per game
        // Preparing Pick States is what stops Timer2 and starts Timer1, as checked at the end of
        // this test.
        startGame(PickStates);
        QCOMPARE(board->windowTitle(), QStringLiteral("Pick States:    Press F1 for help"));
        QCOMPARE(board->Picture1->border(), PictureBox::Border::Sunken);
        QCOMPARE(board->Picture5->backColor(), QColor(80, 60, 80));
        QCOMPARE(board->Label3->font().pixelSize(), 16); // 12 point
        QVERIFY(!board->Label3->font().bold());
        QCOMPARE(board->Label3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(board->Label3->palette().color(QPalette::WindowText), White);
        QCOMPARE(board->Timer1->interval(), 50);
        QCOMPARE(board->Timer2->interval(), 300);
        QCOMPARE(board->size(), QSize(783, 567));
        QCOMPARE(board->Picture4->pos(), QPoint(5, 4));
        QVERIFY(board->Picture4->isHidden());
        // Board units: 4 + 66 * 11 = 730 units across is 714 pixels.
        QCOMPARE(board->Picture3[11]->pos(), QPoint(714, 482));
        // Picture3[47] sits 63 pixels below Picture3[11], at the same x.
        QCOMPARE(board->Picture3[47]->pos(), QPoint(714, 482 + 63));
        // Each state has a masked, visible map window, a masked star that stays hidden without
        // capitals, and a plain button. All three carry the state's name for accessibility.
        for (int n = 0; n < StateCount; ++n) {
            QVERIFY(board->Picture2[n]->isVisible());
            QVERIFY(!board->Picture2[n]->mask().isEmpty());
            QCOMPARE(board->Picture2[n]->size(), QSize(306, 233));
            QCOMPARE(board->Picture2[n]->backColor(), colourOf(n));
            QVERIFY(!board->Picture6[n]->isVisible()); // no capitals: stars hidden
            QVERIFY(!board->Picture6[n]->mask().isEmpty());
            QVERIFY(showsPicture(board->Picture3[n], buttonPath(AssetKind::PlainButton, n)));
            QCOMPARE(board->Picture2[n]->accessibleName(), StateCatalogue::stateName(n));
            QCOMPARE(board->Picture3[n]->accessibleName(), StateCatalogue::stateName(n));
            QCOMPARE(board->Picture6[n]->accessibleName(), StateCatalogue::stateName(n));
        }
        // Stars lie above every state window.
        const QObjectList &stacking = board->Picture1->children();
        // A later child of Picture1 stacks above an earlier one. Star 0 coming after state window
        // 47 therefore puts the stars above the state windows.
        QVERIFY(stacking.indexOf(board->Picture6[0]) > stacking.indexOf(board->Picture2[47]));
        // The prompt starts on the state the prepared game asks first, and its accessible name
        // follows its text.
        QCOMPARE(board->Label3->text(), StateCatalogue::stateName(game().currentState));
        QCOMPARE(board->Label3->accessibleName(), board->Label3->text());
        QVERIFY(board->Timer1->isActive());
        QVERIFY(!board->Timer2->isActive());
    }

    void designLayout_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        // Picture1 and Picture4 share one rectangle, so the labelled map covers the playing map
        // exactly.
        QTest::newRow("map") << "Picture1" << QRect(5, 4, 777, 478);
        QTest::newRow("labelled map") << "Picture4" << QRect(5, 4, 777, 478);
        QTest::newRow("name plate") << "Picture5" << QRect(4, 452, 253, 28);
        QTest::newRow("prompt") << "Label3" << QRect(2, 5, 243, 21);
        QTest::newRow("clock face") << "Picture13" << QRect(311, 5, 169, 46);
        QTest::newRow("digit") << "Picture12" << QRect(0, 0, 24, 35);
        QTest::newRow("star") << "Picture6" << QRect(0, 0, 10, 9);
    }
    void designLayout()
    {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        Form1 *board = loadBoard();
        // One member each stands for the digit and star arrays. Picture12[7] and Picture6[9] are
        // checked for size only.
        const QHash<QString, QWidget *> controls{
            {"Picture1", board->Picture1}, {"Picture4", board->Picture4}, {"Picture5", board->Picture5},
            {"Label3", board->Label3}, {"Picture13", board->Picture13}, {"Picture12", board->Picture12[7]},
            {"Picture6", board->Picture6[9]}};
        QWidget *widget = controls.value(control);
        // A row at 0, 0 checks the size only: the design does not place those controls.
        QCOMPARE(geometry.topLeft().isNull() ? QRect(QPoint(), widget->size()) : widget->geometry(), geometry);
    }

    void clickGoesToTheShapeUnderThePointer_data()
    {
        // asked is the state the question names. The neighbour row gives -1 because the search
        // below chooses it.
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("judged"); // 1 right, 0 wrong, -1 nothing happens
        QTest::newRow("Texas") << "state" << 40 << 1;
        QTest::newRow("Rhode Island") << "state" << 36 << 1;
        QTest::newRow("Michigan") << "state" << 19 << 1;
        // Both the star row and this one expect a right answer, because the click must reach the
        // shape it lands on, not the topmost rectangle.
        QTest::newRow("under a neighbour's window") << "neighbour" << -1 << 1;
        QTest::newRow("capital star") << "star" << 5 << 1;
        QTest::newRow("another state") << "other" << 40 << 0;
        QTest::newRow("sea") << "sea" << 40 << -1;
    }
    void clickGoesToTheShapeUnderThePointer()
    {
        QFETCH(QString, where);
        QFETCH(int, asked);
        QFETCH(int, judged);
        // Only the star row plays capitals, so the stars are shown only there.
        game().playCapitals = where == QLatin1String("star");
        Form1 *board = startGame(PickStates);

        QPoint point;
        int neighbour = -1;
        if (where == QLatin1String("neighbour")) {
            // Asks the fixture, for each state in turn, for a point in that state's shape that
            // lies under a neighbour's rectangle. The call that finds one sets neighbour, the
            // loop's ++asked still runs once more, and --asked steps back to that state. If none
            // is found, asked ends at 47 with neighbour -1, and the check below fails.
            for (asked = 0; asked < StateCount && neighbour < 0; ++asked)
                point = m_fixture->pointUnderNeighbour(board, asked, &neighbour);
            --asked;
            // A neighbour later in the list is stacked above, so routing by rectangle would hand
            // it the click. Routing by shape must give it to asked instead.
            QVERIFY(neighbour > asked);
            // The point is inside the neighbour's rectangle but outside its shape.
            QVERIFY(board->Picture2[neighbour]->geometry().contains(board->Picture1->mapFrom(board, point)));
        } else if (where == QLatin1String("star")) {
            // The star row asks state 5 and clicks its capital star, not its shape.
            point = m_fixture->starPoint(board, asked);
        } else if (where == QLatin1String("other")) {
            // Asks Texas (40) but clicks state 0, so the click is judged wrong.
            point = pointOf(0);
        } else if (where == QLatin1String("sea")) {
            // A point on no state shape at all.
            point = m_fixture->seaPoint(board);
        } else {
            point = pointOf(asked);
        }
        // Overrides the question the prepared game chose. The prompt is not redrawn, so its text
        // is simply captured as it is.
        game().currentState = static_cast<Integer>(asked); // make it the question asked
        const QString promptBefore = board->Label3->text();

        click(point);

        // Right raises the right count and the question index, wrong raises only the index, and a
        // sea click raises neither.
        QCOMPARE(game().statesRight, judged == 1 ? 1 : 0);
        QCOMPARE(game().questionIndex, judged == -1 ? 0 : 1);
        QCOMPARE(game().stateFound[asked], judged == 1);
        if (judged == 1)
            QVERIFY(showsPicture(board->Picture2[asked], AssetPaths::path(AssetKind::PressedState, asked)));
        if (judged == 0)
            QVERIFY(showsPicture(board->Picture3[asked], buttonPath(AssetKind::WrongButton, asked)));
        if (judged == -1)
            QCOMPARE(board->Label3->text(), promptBefore);
    }

    void wholePickStatesGame_data()
    {
        QTest::addColumn<bool>("capitals");
        QTest::addColumn<bool>("leaveNames");
        QTest::addColumn<bool>("leaveStates");
        QTest::newRow("state names") << false << true << true;
        // The second row turns off every "leave" option, so right answers must leave neither
        // pictures nor marked buttons behind.
        QTest::newRow("capitals, names not left") << true << false << false;
    }
    void wholePickStatesGame()
    {
        QFETCH(bool, capitals);
        QFETCH(bool, leaveNames);
        QFETCH(bool, leaveStates);
        game().playCapitals = capitals;
        game().leaveNames = leaveNames;
        game().leaveStates = leaveStates;
        Form1 *board = startGame(PickStates);
        QCOMPARE(board->Label3->text(), capitals ? StateCatalogue::capitalName(game().currentState)
                                                 : StateCatalogue::stateName(game().currentState));

        int right = 0;
        QElapsedTimer lastClick;
        for (int q = 0; q < StateCount; ++q) {
            const int asked = game().currentState;
            // Every fourth question is answered wrong (q = 3, 7, ..., 47): 12 wrong and 36 right.
            // The wrong click goes to the state 7 places on, wrapping at 48, so for example 45
            // goes to 4.
            const bool answerRight = q % 4 != 3;
            const int clicked = answerRight ? asked : (asked + 7) % StateCount;
            // The timer starts just before the last click. The click returns only after the end
            // pause, so the elapsed time covers the pause.
            if (q == StateCount - 1)
                lastClick.start();
            click(pointOf(clicked));
            QCOMPARE(game().questionIndex, q + 1);
            QCOMPARE(game().stateFound[asked], answerRight);
            right += answerRight;
            const PictureBox *button = board->Picture3[asked];
            if (answerRight) {
                // The right button stays on the button only when names are left.
                QCOMPARE(showsPicture(button, buttonPath(AssetKind::RightButton, asked)), leaveNames);
                if (leaveStates)
                    QVERIFY(showsPicture(board->Picture2[asked], AssetPaths::path(AssetKind::PressedState, asked)));
                else
                    QCOMPARE(board->Picture2[asked]->backColor(), colourOf(asked));
            } else {
                QVERIFY(showsPicture(button, buttonPath(AssetKind::WrongButton, asked)));
                // A wrongly clicked state gets no pressed picture. It has one only if it was found
                // right earlier.
                QVERIFY(!board->Picture2[clicked]->hasPicture() || game().stateFound[clicked]);
            }
            if (q < StateCount - 1) {
                QCOMPARE(board->Label3->text(), capitals ? StateCatalogue::capitalName(game().currentState)
                                                         : StateCatalogue::stateName(game().currentState));
                // The board stays up through every question but the last.
                QVERIFY(board->isVisible());
            }
        }
        QVERIFY(lastClick.elapsed() >= 740); // "Done!!" stays up for the pause
        QCOMPARE(board->Label3->text(), QStringLiteral("Done!!"));
        QVERIFY(!board->isVisible());
        QVERIFY(!board->Timer1->isActive());
        QCOMPARE(game().statesRight, right);
        // Each state is asked once, so the found flags count exactly the right answers.
        QCOMPARE(int(std::count(game().stateFound.begin(), game().stateFound.end(), true)), right);
        QVERIFY(!game().gameAborted);

        // A click that reaches the finished board leaves the game as it ended.
        const GameState ended = game();
        board->show();
        QVERIFY(QTest::qWaitForWindowExposed(board));
        click(pointOf(game().currentState));
        click(pointOf(0));
        QCOMPARE(game().questionIndex, ended.questionIndex);
        QCOMPARE(game().statesRight, ended.statesRight);
        QCOMPARE(game().stateFound, ended.stateFound);
        QCOMPARE(board->Label3->text(), QStringLiteral("Done!!"));
    }

    void pickStatesPlayedModallyEndsTheModalShowing()
    {
        Form1 *board = startGame(PickStates);
        // Hidden first so that showModal is what shows it and then waits for it to hide.
        board->hide();
        bool clicked = false;
        // A zero-delay timer runs inside the modal loop and answers all 48 questions right. The
        // game's end then hides the board, which lets showModal return.
        QTimer::singleShot(0, this, [&] {
            clicked = true;
            for (int q = 0; q < StateCount; ++q)
                click(pointOf(game().currentState));
        });
        WindowServices::showModal(board);
        QVERIFY(clicked);
        QCOMPARE(game().statesRight, 48);
        QVERIFY(!game().gameAborted);
        QVERIFY(m_board); // the end of a game only hides the board
    }

    void wholeFindAllStatesGameRequeuesWrongAnswers()
    {
        Form1 *board = startGame(FindAllStates);
        // Slot 47 is the last of the 48 slots in questionOrder, so every slot starts open.
        QCOMPARE(game().lastOpenSlot, 47);
        int clicks = 0;
        while (board->isVisible()) {
            const int asked = game().currentState;
            // Only when the last open slot is a multiple of 5 does this answer wrong once. A wrong
            // answer leaves lastOpenSlot as it is, so each of 45, 40, ..., 0 gets exactly one
            // wrong click before the right click moves on.
            if (game().lastOpenSlot % 5 == 0) {
                const int last = game().questionOrder[game().lastOpenSlot];
                // The wrong click goes to the next state, wrapping 47 to 0.
                const int wrong = (asked + 1) % StateCount;
                const QImage buttonBefore = board->Picture3[asked]->picture().toImage();
                click(pointOf(wrong));
                ++clicks;
                QCOMPARE(int(game().currentState), last); // the last one still open is asked next
                // The asked state is swapped into the last open slot, so it is asked again later.
                QCOMPARE(game().questionOrder[game().lastOpenSlot], asked);
                QCOMPARE(board->Label3->text(), StateCatalogue::stateName(last));
                // In this mode a wrong answer puts no mark on the asked state's button.
                QCOMPARE(board->Picture3[asked]->picture().toImage(), buttonBefore);
                QVERIFY(board->isVisible());
            }
            const int now = game().currentState;
            click(pointOf(now));
            ++clicks;
            QVERIFY(game().stateFound[now]);
            QVERIFY(showsPicture(board->Picture3[now], buttonPath(AssetKind::RightButton, now)));
            // Bounds the loop in case the board never hides.
            QVERIFY(clicks < 200);
        }
        QCOMPARE(game().statesRight, 48);
        QCOMPARE(game().lastOpenSlot, -1);
        QCOMPARE(clicks, 48 + 10); // slots 45, 40, ..., 0 each had one wrong click
        QCOMPARE(board->Label3->text(), QStringLiteral("Done!!"));
    }

    void wholePickNamesGameWithCapitals()
    {
        game().playCapitals = true;
        game().leaveStates = false;
        Form1 *board = startGame(PickNames);
        // Pick Names hides the name plate and starts the flasher.
        QVERIFY(board->Picture5->isHidden());
        QVERIFY(board->Timer2->isActive());
        // The capitals' grid: Albany, Annapolis, Atlanta, Augusta lead row 0.
        const int rowZero[] = {29, 17, 8, 16};
        for (int column = 0; column < 4; ++column)
            QCOMPARE(board->Picture3[rowZero[column]]->pos(), QPoint(BoardUnits::toPixelsX(4 + 66 * column), 482));
        QCOMPARE(board->Picture3[29]->accessibleName(), QStringLiteral("Albany"));

        const int first = game().currentState;
        // The asked state shows white first, right after the game is prepared.
        QCOMPARE(board->Picture2[first]->backColor(), White);
        // It blinks: its own colour, then white again.
        QTRY_COMPARE(board->Picture2[first]->backColor(), colourOf(first));
        QTRY_COMPARE(board->Picture2[first]->backColor(), White);

        // In Pick Names only the buttons answer, so a click on the map leaves the question index
        // at 0.
        click(pointOf(first)); // the map takes no answers in this game
        QCOMPARE(game().questionIndex, 0);

        int right = 0;
        for (int q = 0; q < StateCount; ++q) {
            const int asked = game().currentState;
            // Every third question (q = 0, 3, ...) is answered wrong by clicking the next state's
            // button.
            const bool answerRight = q % 3 != 0;
            const int clicked = answerRight ? asked : (asked + 1) % StateCount;
            // Captured so the check below can show that a wrongly clicked button keeps its
            // picture. Only the asked state's button is marked.
            const QImage clickedBefore = board->Picture3[clicked]->picture().toImage();
            click(board->Picture3[clicked]->geometry().center());
            right += answerRight;
            QCOMPARE(game().stateFound[asked], answerRight);
            // Any answer, right or wrong, ends the asked state's flash in its own colour, because
            // leaveStates is off.
            QCOMPARE(board->Picture2[asked]->backColor(), colourOf(asked));
            if (answerRight) {
                // The asset path is built with capitals on explicitly, since this game plays the
                // capitals' buttons.
                QVERIFY(showsPicture(board->Picture3[asked], AssetPaths::path(AssetKind::RightButton, asked, true)));
            } else {
                QVERIFY(showsPicture(board->Picture3[asked], AssetPaths::path(AssetKind::WrongButton, asked, true)));
                QCOMPARE(board->Picture3[clicked]->picture().toImage(), clickedBefore);
            }
            if (q < StateCount - 1) {
                // The next asked state starts its flash white.
                QCOMPARE(board->Picture2[game().currentState]->backColor(), White);
                QVERIFY(board->Timer2->isActive()); // the next state flashes
            }
        }
        QVERIFY(!board->isVisible());
        QVERIFY(!board->Timer1->isActive());
        QVERIFY(!board->Timer2->isActive());
        QCOMPARE(game().statesRight, right);
    }

    // Whatever the last game left on the map and the buttons, a new game starts plain.
    void newGameClearsTheLastGame_data()
    {
        QTest::addColumn<bool>("capitalsNext");
        QTest::newRow("same set") << false;
        QTest::newRow("capitals next") << true;
    }
    void newGameClearsTheLastGame()
    {
        QFETCH(bool, capitalsNext);
        Form1 *board = startGame(PickStates);
        for (int q = 0; q < 6; ++q) {
            const int asked = game().currentState;
            // Even questions are answered right and odd ones wrong (the next state), so there are
            // 3 right answers and 3 wrong ones.
            click(pointOf(q % 2 == 0 ? asked : (asked + 1) % StateCount));
        }
        QCOMPARE(game().statesRight, 3); // three pressed states, three wrong buttons
        const int hovered = game().currentState;
        QTest::mouseMove(board->windowHandle(), m_fixture->seaPoint(board)); // a move onto the state, wherever the mouse was
        // The earlier move to the sea makes this one a real move onto the state, which starts the
        // hover highlight.
        QTest::mouseMove(board->windowHandle(), pointOf(hovered));
        QTRY_COMPARE(board->Picture2[hovered]->backColor(), White);

        game().playCapitals = capitalsNext;
        // Prepares a new game on the same board without reloading it, so anything the last game
        // left must be cleared here.
        BoardFixture::prepareGame(board, PickStates);
        QCOMPARE(game().hoveredState, NoHoveredState);
        for (int n = 0; n < StateCount; ++n) {
            QVERIFY(!board->Picture2[n]->hasPicture());
            QCOMPARE(board->Picture2[n]->backColor(), colourOf(n));
            QVERIFY(showsPicture(board->Picture3[n], buttonPath(AssetKind::PlainButton, n)));
            // The stars show only if the new game plays capitals.
            QCOMPARE(board->Picture6[n]->isVisible(), capitalsNext);
        }
    }

    void clockShowsTheTimeOfTheLastTick_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QString>("text");
        // The face lists one Picture12 digit index for each of the six digit places. The last two
        // rows pin what is shown when a field rounds up to 60 seconds or to 100 hundredths.
        QTest::addColumn<QString>("face");
        QTest::newRow("quarter second") << 0.25 << "00:00:25" << "000025";
        QTest::newRow("a minute and a half second") << 61.5 << "01:02:50" << "010250";
        QTest::newRow("sixty seconds") << 59.6 << "00:60:60" << "006060";
        QTest::newRow("hundred hundredths") << 5.996 << "00:06:100" << "000610";
    }
    void clockShowsTheTimeOfTheLastTick()
    {
        QFETCH(double, elapsed);
        QFETCH(QString, text);
        QFETCH(QString, face);
        // Days of uptime: a start time held as a Single could not keep the hundredths.
        m_clock.set(10'000'000.0);
        Form1 *board = startGame(PickStates);
        // The clock jumps at once, and QTRY waits for the next Timer1 tick (every 50 ms) to show
        // it.
        m_clock.advance(elapsed);
        QTRY_COMPARE(game().timeText, text);
        QCOMPARE(game().elapsedSeconds, float(elapsed));
        QTRY_COMPARE(board->Picture13->accessibleName(), text);
        // The left edges of the six digits inside Picture13's picture, two digits per field.
        const QPoint places[] = {{5, 7}, {29, 7}, {62, 7}, {85, 7}, {119, 7}, {143, 7}};
        const QImage drawn = board->Picture13->picture().toImage().convertToFormat(QImage::Format_ARGB32);
        for (int i = 0; i < 6; ++i) {
            const QImage digit = board->Picture12[face.at(i).digitValue()]->picture().toImage().convertToFormat(QImage::Format_ARGB32);
            // The seconds' second digit (85) overlaps the first (62 + 24) by a column.
            const int shown = i % 2 == 0 ? std::min(24, places[i + 1].x() - places[i].x()) : 24;
            QCOMPARE(drawn.copy(QRect(places[i], QSize(shown, 35))), digit.copy(0, 0, shown, 35));
        }

        key(Qt::Key_Escape); // the clock stops with its last tick
        // 100 seconds pass and more than two ticks' worth of real time goes by, yet the text and
        // seconds stay as they were at Escape.
        m_clock.advance(100);
        QTest::qWait(120);
        QCOMPARE(game().timeText, text);
        QCOMPARE(game().elapsedSeconds, float(elapsed));
    }

    void brightnessKeysRecolourAndAreSaved()
    {
        GreyStatesRandom grey;
        // Must be set before the load draws its colours. cleanup resets it before grey goes out of
        // scope.
        RandomSource::setCurrent(&grey);
        Form1 *board = startGame(PickStates);
        QCOMPARE(board->Picture2[7]->backColor(), QColor(140, 140, 140));

        key(Qt::Key_Minus, Qt::KeypadModifier);
        // One keypad minus gives a factor of 0.95, so 140 * 0.95 = 133 for every grey state.
        QCOMPARE(game().brightness, 0.95);
        for (int n = 0; n < StateCount; ++n)
            QCOMPARE(board->Picture2[n]->backColor(), QColor(133, 133, 133));
        QCOMPARE(SettingsStore::read(QStringLiteral("VIRadozi"), QStringLiteral("Properties"),
                                     QStringLiteral("mybrightness"), QString()),
                 SettingsStore::numberText(0.95));

        key(Qt::Key_Minus); // the main keyboard's minus does nothing
        QCOMPARE(game().brightness, 0.95);

        key(Qt::Key_Plus, Qt::KeypadModifier);
        // A plus multiplies by 1.05: 0.95 * 1.05 = 0.9975, and 140 * 0.9975 = 139.65, shown as
        // 140.
        QCOMPARE(game().brightness, 0.95 * 1.05);
        QCOMPARE(board->Picture2[0]->backColor(), QColor(140, 140, 140)); // 139.65
        key(Qt::Key_Plus, Qt::KeypadModifier);
        // Again: 0.9975 * 1.05 = 1.047375, and 140 * 1.047375 = 146.6325, shown as 147.
        QCOMPARE(board->Picture2[0]->backColor(), QColor(147, 147, 147)); // 146.6

        // A factor of 2 saved before a load: every channel capped at 255.
        SettingsStore::writeNumber(QStringLiteral("VIRadozi"), QStringLiteral("properties"),
                                   QStringLiteral("myBrightness"), 2.0);
        // Deleting the board nulls m_board, so startGame loads a new board, and that load reads
        // the saved factor.
        delete board;
        startGame(PickStates);
        // The factor was written with different letter case from the one read above, and the load
        // still picks it up as 2.0.
        QCOMPARE(game().brightness, 2.0);
        // 140 * 2 = 280, capped at 255 in every channel, and the capped value is what the game
        // state keeps.
        QCOMPARE(m_board->Picture2[30]->backColor(), QColor(255, 255, 255));
        QCOMPARE(game().stateColour[30], Colours::value(255, 255, 255));
    }

    void hoverPaintsTheStateUnderThePointer()
    {
        Form1 *board = startGame(PickStates);
        // Two states whose hover colour is checked.
        const int a = 40, b = 13;
        // A move to where the mouse already is would not count as one.
        QTest::mouseMove(board->windowHandle(), m_fixture->seaPoint(board));
        QTest::mouseMove(board->windowHandle(), pointOf(a));
        QTRY_COMPARE(board->Picture2[a]->backColor(), White);
        QCOMPARE(game().hoveredState, a);

        QTest::mouseMove(board->windowHandle(), m_fixture->seaPoint(board));
        QTest::qWait(20);
        // Leaving the states alone does not clear the highlight. Only reaching another state moves
        // it.
        QCOMPARE(board->Picture2[a]->backColor(), White); // leaving the states keeps the highlight

        QTest::mouseMove(board->windowHandle(), pointOf(b));
        QTRY_COMPARE(board->Picture2[b]->backColor(), White);
        QCOMPARE(board->Picture2[a]->backColor(), colourOf(a));

        // Pick Names: the mouse paints nothing.
        BoardFixture::prepareGame(board, PickNames);
        // Uses a state that is not being asked, because the asked state flashes white by itself in
        // Pick Names.
        const int quiet = game().currentState == a ? b : a;
        QTest::mouseMove(board->windowHandle(), m_fixture->seaPoint(board));
        QTest::mouseMove(board->windowHandle(), pointOf(quiet));
        QTest::qWait(20);
        QCOMPARE(board->Picture2[quiet]->backColor(), colourOf(quiet));
        QCOMPARE(game().hoveredState, NoHoveredState);
    }

    void f1LaysTheLabelledMapOverTheGame()
    {
        Form1 *board = startGame(PickStates);
        // F1 shows the labelled map, and the clock keeps running under it.
        key(Qt::Key_F1);
        QVERIFY(board->Picture4->isVisible());
        QCOMPARE(game().namesShown, 1);
        QVERIFY(board->Timer1->isActive());
        // Picture4 covers Picture1, so the click goes to the labelled map and no answer is given.
        click(pointOf(game().currentState)); // the labelled map covers the states
        QCOMPARE(game().questionIndex, 0);
        // Preparing a new game keeps the labelled map, and only F1 hides it again.
        BoardFixture::prepareGame(board, PickStates); // still shown in the next game
        QVERIFY(board->Picture4->isVisible());
        key(Qt::Key_F1);
        QVERIFY(board->Picture4->isHidden());
        QCOMPARE(game().namesShown, 0);
    }

    void escapeAbandonsAndKeepsTheBoard()
    {
        Form1 *board = startGame(PickStates);
        // Saved to show that the game after an Escape reuses the same board and its colours.
        const auto colours = game().stateColour;
        // The Escape is queued so it arrives inside the modal loop. It ends the modal showing by
        // hiding the board.
        QTimer::singleShot(0, this, [this] { key(Qt::Key_Escape); });
        board->hide();
        WindowServices::showModal(board); // Escape ends the modal showing
        QVERIFY(game().gameAborted);
        QVERIFY(!board->Timer1->isActive());
        QVERIFY(!board->isVisible());
        // Flushes any pending deleteLater, so a still-live m_board proves Escape did not schedule
        // an unload.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_board);
        startGame(PickStates);
        QCOMPARE(game().stateColour, colours);
        QVERIFY(!game().gameAborted);

        // Escape stops the clock only; the flasher runs on until the next game sets it.
        startGame(PickNames);
        key(Qt::Key_Escape);
        QVERIFY(game().gameAborted);
        QVERIFY(!board->Timer1->isActive());
        QVERIFY(board->Timer2->isActive());
    }

    void closingAbandonsAndUnloadsTheBoard()
    {
        Form1 *board = startGame(FindAllStates);
        const auto colours = game().stateColour;
        // A guard on one member, to see the unload remove it.
        QPointer<PictureBox> member = board->Picture2[5];
        // Closes the window from inside the modal loop, as the window system would.
        QTimer::singleShot(0, this, [board] { board->windowHandle()->close(); });
        board->hide();
        WindowServices::showModal(board);
        QVERIFY(game().gameAborted);
        QVERIFY(!member); // members 1 to 47 went with the unload
        // The board itself goes later, through a deferred delete, hence QTRY.
        QTRY_VERIFY(!m_board);
        startGame(FindAllStates);
        // A new load draws colours from the time-seeded source, so they differ from the last
        // board's colours.
        QVERIFY(game().stateColour != colours); // a new load draws new colours
        QCOMPARE(m_board->Picture2[5]->backColor(), colourOf(5));
    }
    // The last answer is on the screen during the pause that ends the game,
    // also in Pick Names, where the name plate that shows "Done!!" is hidden.
    void lastAnswerIsPaintedBeforeThePause_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("lastRight");
        QTest::newRow("Pick Names, right") << int(PickNames) << true;
        QTest::newRow("Pick Names, wrong") << int(PickNames) << false;
        QTest::newRow("Pick States, wrong") << int(PickStates) << false;
    }
    void lastAnswerIsPaintedBeforeThePause()
    {
        QFETCH(int, mode);
        QFETCH(bool, lastRight);
        // With states not left, a right answer ends in the state's own colour, which is what the
        // pixels during the pause are compared against.
        game().leaveStates = false; // a right answer restores the state's own colour
        Form1 *board = startGame(static_cast<GameMode>(mode));
        const bool names = mode == PickNames;
        for (int q = 0; q < StateCount - 1; ++q)
            click(names ? board->Picture3[game().currentState]->geometry().center() : pointOf(game().currentState));
        const int asked = game().currentState;
        const int clicked = lastRight ? asked : (asked + 1) % StateCount;
        QVERIFY(!names || board->Picture2[asked]->backColor() == White); // flashing, white first
        // Paints every earlier change, so the grab taken during the pause tests only what the last
        // click changes.
        QCoreApplication::processEvents(); // every earlier change is on the screen

        QImage duringPause;
        // Called during the pause that ends the game. It records the screen's pixels at that
        // moment, before the board hides.
        WindowServices::setPauseObserver([&](int) { duringPause = paintedPixels(board); });
        click(names ? board->Picture3[clicked]->geometry().center() : pointOf(clicked));
        WindowServices::setPauseObserver({});
        QVERIFY(!board->isVisible());
        QVERIFY(!duringPause.isNull());

        // The widgets hold the last answer...
        QVERIFY(showsPicture(board->Picture3[asked],
                             buttonPath(lastRight ? AssetKind::RightButton : AssetKind::WrongButton, asked)));
        QCOMPARE(board->Picture2[asked]->backColor(), colourOf(asked));
        // ...and the window showed all of it, pixel for pixel, while it waited.
        const QImage held = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(duringPause.size(), held.size());
        const QRect button = board->Picture3[asked]->geometry();
        // The button area is compared on its own first, so a mismatch there fails with a narrower
        // image.
        QCOMPARE(duringPause.copy(button), held.copy(button));
        // The answered state no longer shows white during the pause. In Pick Names it was flashing
        // white just before.
        QCOMPARE(duringPause.pixelColor(pointOf(asked)), colourOf(asked)); // no longer white
        QCOMPARE(duringPause, held);
        QCOMPARE(board->Label3->text(), QStringLiteral("Done!!"));
    }

    // A double-click is one click: one answer, not a second one judged
    // against the next question.
    void doubleClickAnswersOnce_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("state window") << int(PickStates);
        QTest::newRow("name button") << int(PickNames);
    }
    void doubleClickAnswersOnce()
    {
        QFETCH(int, mode);
        Form1 *board = startGame(static_cast<GameMode>(mode));
        const int asked = game().currentState;
        const QPoint target = mode == PickNames ? board->Picture3[asked]->geometry().center() : pointOf(asked);
        // The double-click must count once: the question index moves to 1 and the right count to
        // 1.
        QTest::mouseDClick(board->windowHandle(), Qt::LeftButton, Qt::NoModifier, target);
        QCOMPARE(game().questionIndex, 1);
        QCOMPARE(game().statesRight, 1);
        QVERIFY(game().stateFound[asked]);
        // Two separate clicks are still two answers.
        const int next = game().currentState;
        const QPoint nextTarget = mode == PickNames ? board->Picture3[next]->geometry().center() : pointOf(next);
        click(nextTarget);
        // Both clicks land on the same target. The first answers the next question right, and the
        // second is judged wrong against the question after it, which makes 3 questions and 2
        // right answers.
        click(nextTarget); // QTest spaces separate clicks beyond the double-click time
        QCOMPARE(game().questionIndex, 3);
        QCOMPARE(game().statesRight, 2); // the second went to the question after
    }

    // The flasher goes with the board: a tick that was already due when the
    // board was closed finds nothing to do.
    void flasherTickAfterTheUnloadDoesNothing()
    {
        Form1 *board = startGame(PickNames);
        QVERIFY(board->Timer2->isActive());
        // Kept as a raw pointer so its timeout can still be emitted after the unload has removed
        // the board's members.
        QTimer *flasher = board->Timer2;
        // Closing the window unloads the members and stops the flasher, but the board object stays
        // until its deferred delete.
        board->windowHandle()->close();
        QVERIFY(!m_board->Picture2[5]);
        QVERIFY(!flasher->isActive());
        game().currentState = 5; // a member the unload removed
        // Fires a due tick directly while currentState names a removed member. The tick must do
        // nothing, and must not touch the missing widget.
        QVERIFY(QMetaObject::invokeMethod(flasher, "timeout"));
        QVERIFY(m_board); // still waiting for its deferred delete
        QTRY_VERIFY(!m_board);
    }

    // Once the game is over its result stands: Escape or a close reaching the
    // hidden board afterwards does not make it an aborted game.
    void escapeAndCloseAfterTheEndKeepTheResult()
    {
        Form1 *board = startGame(PickStates);
        for (int q = 0; q < StateCount; ++q)
            click(pointOf(game().currentState));
        QVERIFY(!board->isVisible());
        // Sent to the widget, because the hidden board has no exposed window to route the key
        // through.
        QTest::keyClick(board, Qt::Key_Escape);
        QVERIFY(!game().gameAborted);
        // A close after the end still unloads the board, but keeps the result.
        board->close();
        QVERIFY(!game().gameAborted);
        QCOMPARE(game().statesRight, 48);
        QTRY_VERIFY(!m_board); // the close still unloads it
    }

    // What a screen reader hears of the board.
    // A screen reader is offered a press only where a press answers: on the
    // map's shapes in the games played on the map, on the name buttons in
    // Pick Names; pressing it answers as a click would.
    void pressIsOfferedWhereItAnswers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Pick States") << int(PickStates);
        QTest::newRow("Find All States") << int(FindAllStates);
        QTest::newRow("Pick Names") << int(PickNames);
    }
    void pressIsOfferedWhereItAnswers()
    {
        QFETCH(int, mode);
        // Capitals are on so the stars are shown and can be checked for a press.
        game().playCapitals = true;
        Form1 *board = startGame(GameMode(mode));
        const bool onMap = mode != PickNames;
        // Offers a press only when the control's action interface lists pressAction.
        const auto offersPress = [](QWidget *control) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
            return face->actionInterface()
                && face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
        };
        for (int n = 0; n < StateCount; ++n) {
            QCOMPARE(offersPress(board->Picture2[n]), onMap);
            QCOMPARE(offersPress(board->Picture6[n]), onMap);
            QCOMPARE(offersPress(board->Picture3[n]), !onMap);
        }
        // State windows count as buttons only in the games that are answered on the map.
        QCOMPARE(QAccessible::queryAccessibleInterface(board->Picture2[0])->role(),
                 onMap ? QAccessible::Button : QAccessible::Graphic);
        const int asked = game().currentState;
        PictureBox *control = onMap ? board->Picture2[asked] : board->Picture3[asked];
        // Presses the asked control through the action interface, and that must record one answer,
        // judged right.
        QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(game().answerRecord.answers.size(), 1);
        QVERIFY(game().answerRecord.answers.first().right);
    }

    void screenReaderHearsTheQuestionAndTheMarks()
    {
        Form1 *board = startGame(PickNames);
        QAccessibleInterface *plate = QAccessible::queryAccessibleInterface(board->Picture5);
        QVERIFY(plate);
        QCOMPARE(plate->text(QAccessible::Name), QStringLiteral("Name plate"));
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(board->Picture3[7]);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), StateCatalogue::stateName(7));
        // The buttons take no focus, so keys keep going to the board.
        QCOMPARE(board->Picture3[7]->focusPolicy(), Qt::NoFocus); // the board keeps its keys

        const int first = game().currentState;
        for (int n = 0; n < StateCount; ++n)
            QCOMPARE(accessibleDescription(board->Picture2[n]), n == first ? QStringLiteral("asked") : QString());
        QCOMPARE(accessibleDescription(board->Picture3[first]), QString());

        click(board->Picture3[first]->geometry().center()); // right
        const int second = game().currentState;
        QCOMPARE(accessibleDescription(board->Picture2[first]), QString());
        QCOMPARE(accessibleDescription(board->Picture2[second]), QStringLiteral("asked"));
        QCOMPARE(accessibleDescription(board->Picture3[first]), QStringLiteral("right"));
        // Clicking the next button is a wrong answer. The wrong mark goes on the asked state's
        // button, and the clicked button gets none.
        click(board->Picture3[(second + 1) % StateCount]->geometry().center()); // wrong
        QCOMPARE(accessibleDescription(board->Picture3[second]), QStringLiteral("wrong"));
        QCOMPARE(accessibleDescription(board->Picture3[(second + 1) % StateCount]), QString());

        // A new game clears the marks; Pick States asks nothing by flashing.
        BoardFixture::prepareGame(board, PickStates);
        // After Pick States is prepared, no state is described as asked and no button carries a
        // mark.
        for (int n = 0; n < StateCount; ++n) {
            QCOMPARE(accessibleDescription(board->Picture2[n]), QString());
            QCOMPARE(accessibleDescription(board->Picture3[n]), QString());
        }
    }
};

// Creates the application the window tests need, and runs every private slot in declaration order
// with init and cleanup around each one.
QTEST_MAIN(Form1Test)
#include "tst_form1.moc"
