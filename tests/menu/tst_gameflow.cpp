// Whole games played from the menu through the real windows: the board, the
// results, the name entry and the high-score window are answered as a player
// would answer them, by clicking and typing into whichever window is modal.
#include "answerhistory.h"
#include "failure.h"
#include "fonts.h"
#include "form1.h"
#include "form2.h"
#include "form2b.h"
#include "facepair.h"
#include "form3.h"
#include "highscores.h"
#include "highscorestore.h"
#include "menutestenvironment.h"
#include "notice.h"
#include "progresswindow.h"
#include "reviewmap.h"
#include "reviewwindow.h"
#include "roundflow.h"
#include "scorecell.h"
#include "statecatalogue.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QScopeGuard>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

namespace {

// The four actions a plan can order on the board: the right answer, another state's answer, the
// Escape key, or closing the board.
enum class Answer { Right, Wrong, Escape, Close };

// The widget that takes a click on state n at a point inside its outline
// where nothing else lies over it: the state window or its capital's star.
bool clickState(Form1 *board, int n)
{
    PictureBox *window = board->Picture2[n];
    // A window without a mask is tried as one whole rectangle; otherwise each rectangle of its
    // mask is tried in turn, until one has a point that is not covered.
    const QRegion outline = window->mask().isEmpty() ? QRegion(window->rect()) : window->mask();
    for (const QRect &part : outline) {
        const QPoint onBoard = window->mapTo(board, part.center());
        // childAt reports the widget on top at that board point, so a neighbouring state window
        // that overlaps the point is never clicked in this state's place.
        QWidget *top = board->childAt(onBoard);
        if (top == window || top == board->Picture6[n]) {
            // The click goes to the widget found on top, at the same point mapped into that
            // widget's own coordinates.
            QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(board, onBoard));
            return true;
        }
    }
    // Reached only when every part of the outline is covered by some other widget; the player then
    // sets unclickableState.
    return false;
}

// How far a point lies from a line segment.
qreal distanceFromSegment(QPointF point, const QLineF &segment)
{
    const QPointF along = segment.p2() - segment.p1();
    const qreal lengthSquared = QPointF::dotProduct(along, along);
    // t is the fraction along the segment of the point's projection, clamped to [0, 1] so that
    // points beyond an end measure to that end. For segment (0,0)-(10,0) and point (15,3), t is
    // 1.5 clamped to 1, giving distance √34 ≈ 5.83. A zero-length segment measures to p1.
    const qreal t = lengthSquared > 0 ? std::clamp(QPointF::dotProduct(point - segment.p1(), along) / lengthSquared, 0.0, 1.0) : 0.0;
    return QLineF(point, segment.p1() + t * along).length();
}

// Plays whatever modal window is up, one action per look, until stopped.
class Player : public QObject
{
public:
    using Plan = std::function<Answer(int answered)>;

    // Polling starts in the constructor. The tests read this player's fields right after their
    // menu click returns, so the 5 ms ticks have to run inside the modal loops that the click
    // starts.
    explicit Player(Plan plan, QString name = QStringLiteral("Ada Lovelace"))
        : m_plan(std::move(plan)), m_name(std::move(name))
    {
        connect(&m_timer, &QTimer::timeout, this, &Player::look);
        m_timer.start(5);
    }

    // Hands the windows to the next player.
    void stop() { m_timer.stop(); }

    QStringList windows;     // the modal windows in the order they came up
    QStringList resultLines; // lines 1 to 5 of the results
    // Counts the plan's calls, one per board action. Its value before the increment is the index
    // handed to the plan, so the first question gets 0.
    int answered = 0;
    // The list number the high-score window showed; it stays 0 until a list has been seen.
    int firstListShown = 0;
    QStringList listNames;   // the names of the list shown first
    // Set when clickState finds no uncovered point for the state it was told to click; the answer
    // is then never given.
    bool unclickableState = false;
    // A QPointer, so it turns null when the board is deleted, which the closing test relies on.
    QPointer<Form1> board;
    std::function<void(Form1 *)> atGameStart; // looks at the board before the first answer
    // Takes over the results window, or the review; false leaves it to the player above.
    std::function<bool(Form2 *)> atResults;
    // When unset, a review or progress window is left open for something else to answer; the
    // player takes no action on it.
    std::function<void(ReviewWindow *)> atReview;
    std::function<void(ProgressWindow *)> atProgress;

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // m_busy makes any tick that arrives while an action is still processing events return at
        // once, so only one action runs at a time.
        if (!modal || m_busy)
            return;
        m_busy = true;
        // A window is recorded once each time it becomes the modal window. A window of the same
        // class shown again after another counts again. m_last is a QPointer, so a deleted window
        // is never mistaken for a new one at the same address.
        if (modal != m_last) {
            m_last = modal;
            windows << QString::fromLatin1(modal->metaObject()->className());
        }
        // Windows are told apart with qobject_cast. A modal window of any other type, such as a
        // message box, gets no action.
        if (auto *shownBoard = qobject_cast<Form1 *>(modal))
            playBoard(shownBoard);
        else if (auto *results = qobject_cast<Form2 *>(modal)) {
            // A hook that returns true has dealt with the results itself; returning false, or
            // having no hook, leaves the player to read the lines and click command2.
            if (!atResults || !atResults(results))
                readResults(results);
        } else if (auto *review = qobject_cast<ReviewWindow *>(modal)) {
            if (atReview)
                atReview(review);
        }
        else if (auto *progress = qobject_cast<ProgressWindow *>(modal)) {
            if (atProgress)
                atProgress(progress);
        } else if (auto *entry = qobject_cast<Form2b *>(modal))
            enterName(entry);
        else if (auto *scores = qobject_cast<HighScores *>(modal))
            readList(scores);
        m_busy = false;
    }

    void playBoard(Form1 *shownBoard)
    {
        // A board that is already modal but not yet visible is skipped until a later tick.
        if (!shownBoard->isVisible())
            return;
        // The hook runs once for each new board object, before its first answer. A board reused
        // for the next game does not run it again; a board built anew after a close does.
        if (shownBoard != board) {
            board = shownBoard;
            if (atGameStart)
                atGameStart(shownBoard);
        }
        const GameState &state = game();
        // The asked state is taken before the plan is called, so the answer refers to the question
        // that is on the board at this tick.
        const int asked = state.currentState;
        switch (m_plan(answered++)) {
        case Answer::Escape:
            QTest::keyClick(shownBoard, Qt::Key_Escape);
            return;
        case Answer::Close:
            shownBoard->close();
            return;
        case Answer::Right:
            answer(shownBoard, asked);
            return;
        case Answer::Wrong:
            // The wrong answer is the state 17 places on, wrapping at 48: asked 40 gives 57 % 48 =
            // 9. It can never equal the asked state.
            answer(shownBoard, (asked + 17) % 48);
            return;
        }
    }

    void answer(Form1 *shownBoard, int n)
    {
        // In Pick Names the answer is the name button Picture3[n]. In the other games it is the
        // state on the map, clicked through clickState.
        if (game().gameMode == PickNames)
            QTest::mouseClick(shownBoard->Picture3[n], Qt::LeftButton);
        else if (!clickState(shownBoard, n))
            unclickableState = true;
    }

    void readResults(Form2 *results)
    {
        resultLines.clear();
        for (int line = 1; line <= 5; ++line)
            resultLines << results->label2(line)->text();
        // Clicking command2 is how the player leaves the results window.
        QTest::mouseClick(results->command2(), Qt::LeftButton);
    }

    void enterName(Form2b *entry)
    {
        // The name is typed into the entry field and submitted with Return.
        QTest::keyClicks(entry->text1(), m_name);
        QTest::keyClick(entry->text1(), Qt::Key_Return);
    }

    void readList(HighScores *scores)
    {
        // Only non-empty rows are kept, so a list holding one score gives a one-name list.
        firstListShown = scores->shownList();
        listNames.clear();
        for (int row = 0; row < HighScores::Rows; ++row)
            if (!scores->label1(row)->cellText().isEmpty())
                listNames << scores->label1(row)->cellText();
        scores->close();
    }

    Plan m_plan;
    QString m_name;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    bool m_busy = false;
};

// The first `wrong` questions get `first`, every later one is answered right. rightAfter(3)
// answers indices 0, 1 and 2 wrong and 3 onward right; rightAfter(0) answers everything right.
Player::Plan rightAfter(int wrong, Answer first = Answer::Wrong)
{
    return [=](int answered) { return answered < wrong ? first : Answer::Right; };
}

Player::Plan rightThen(int right, Answer leaving)
{
    // rightThen(2, Answer::Escape) answers indices 0 and 1 right and presses Escape on index 2.
    return [=](int answered) { return answered < right ? Answer::Right : leaving; };
}

QList<QString> namesIn(Integer table)
{
    QList<QString> names;
    // Names are returned in the order in which the store lists the rows of that table.
    for (const ScoreRow &row : HighScoreStore::readScoreList(table))
        names << row.name;
    return names;
}

bool raisedFaceShown(const ControlArray<PictureBox> &button)
{
    // Face 0 is the button raised and face 1 is the button pressed; the button is back up only
    // when face 0 shows and face 1 is hidden.
    return button[0]->isVisible() && !button[1]->isVisible();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that is missing or unreadable yields the bytes "no file". Tests compare against this
    // value or check for it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no file");
}

// Every file under the folder, with what it holds.
QMap<QString, QByteArray> folderBytes(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files and subfolders are included, and the map is keyed by full path, so any file
    // that is added, removed or changed makes two snapshots differ.
    QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        files.insert(path, fileBytes(path));
    }
    return files;
}

// A round of the kind's game played an hour ago, as the history keeps it: the
// states missed first, then the states answered right.
// What a round asked, each question answered right: the states in order,
// the games and whether capitals were played.
struct AskedRound
{
    QList<int> asked;
    QSet<int> modes;
    QSet<bool> capitals;

    // The returned plan captures this object, so the AskedRound must outlive the Player that uses
    // it. In the tests both are locals of the same function. Each question's state, game and
    // capitals flag are recorded before the plan answers right.
    std::function<Answer(int)> answeringRight()
    {
        return [this](int) {
            asked << game().currentState;
            modes << game().gameMode;
            capitals << game().playCapitals;
            return Answer::Right;
        };
    }
};

bool keepPlayedRound(AnswerHistory &history, CardKind kind, const QList<int> &missed, const QList<int> &right)
{
    // The round is marked as practice and dated an hour back. Its game and capitals flag follow
    // from the card kind.
    PlayedGame played;
    played.gameMode = CardKinds::gameMode(kind);
    played.capitals = CardKinds::playsCapitals(kind);
    played.practice = true;
    played.startedAt = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const AnswerControl control = played.gameMode == PickNames ? AnswerControl::NameButton : AnswerControl::StateWindow;
    AnswerRecord record;
    float clock = 0;
    for (int n : missed)
        record.answers << RecordedAnswer{std::int16_t(n), std::int16_t((n + 1) % 48), control, false, clock += 3};
    for (int n : right)
        record.answers << RecordedAnswer{std::int16_t(n), std::int16_t(n), control, true, clock += 3};
    played.elapsedSeconds = clock;
    // Returns what append returns. Callers print errorString when it fails.
    return history.append(played, record);
}

// A run of the program in a process of its own, for the faults that end it:
// starts a Pick States game, answers the message box and reports what it saw.
int runFaultChild(int argc, char **argv)
{
    // main only calls this with at least four arguments: argv[2] is the program folder with the
    // assets and argv[3] is the settings folder.
    QApplication app(argc, argv);
    Fonts::install();
    ProgramFolder::setPath(QString::fromLocal8Bit(argv[2]));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[3]));
    Form3 menu;
    menu.show();
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&menu] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            bool boardShown = false;
            for (QWidget *window : QApplication::topLevelWidgets())
                boardShown = boardShown || (qobject_cast<Form1 *>(window) && window->isVisible());
            // For each message box it prints the text, whether any board window is visible, and
            // whether the menu's pressed face is showing, then accepts the box.
            std::printf("message: %s\nboard shown: %s\npressed face: %s\n", qPrintable(box->text()),
                        boardShown ? "yes" : "no", menu.Picture2[1]->isVisible() ? "yes" : "no");
            // stdout is flushed before anything else happens, because std::_Exit below ends the
            // process without flushing the C streams.
            std::fflush(stdout);
            box->accept();
        } else if (qobject_cast<Form1 *>(modal)) {
            std::printf("the game started\n");
            std::fflush(stdout);
            // The parent process requires a non-zero exit code and no line containing "the game".
            // Reaching this branch, or returning from the click below, therefore both fail the
            // parent's test.
            std::_Exit(0);
        }
    });
    watcher.start(10);
    // The click runs the whole flow, and the watcher's ticks fire inside the modal loops that the
    // click starts.
    QTest::mouseClick(menu.Picture2[0], Qt::LeftButton);
    std::printf("the game returned\n");
    return 0;
}

// A run of the program from an installed layout (this executable copied into
// bin, the asset tree in share/tarvolo): plays one Pick States game, answers
// every message box and reports what it saw.
int runInstalledChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The application name is set before the menu is built. The parent expects the player's files
    // in a folder of that name under its data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Tarvolo"));
    Fonts::install();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[2]));
    Form3 menu;
    menu.show();
    QTimer answerer;
    QPointer<QMessageBox> seen;
    QObject::connect(&answerer, &QTimer::timeout, [&seen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Answered at the next look, so that the player has seen it come up.
            if (box != seen) {
                seen = box;
                return;
            }
            // Newlines are replaced so that each message stays on a single output line; the parent
            // splits its output by line and keeps the lines that begin with "message: ".
            std::printf("message: %s\n", qPrintable(box->text().replace(QLatin1Char('\n'), QLatin1Char(' '))));
            std::fflush(stdout);
            box->accept();
        }
    });
    answerer.start(10);
    // The player answers every question right. Its window list and result lines are printed once
    // the click returns.
    Player player(rightAfter(0));
    QTest::mouseClick(menu.Picture2[0], Qt::LeftButton);
    std::printf("windows: %s\nresults: %s\n", qPrintable(player.windows.join(QLatin1Char(' '))),
                qPrintable(player.resultLines.join(QStringLiteral(" | "))));
    return 0;
}

} // namespace

class TestGameFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pickStatesWithWrongAnswersStoresTheName();
    void findAllStatesEndsWhenEveryStateIsFound();
    void pickNamesWithCapitals();
    void highScoresButtonBeforeAnyGameShowsPickStates();
    void escapeAbortsAndKeepsTheBoard();
    void reviewShowsTheMissesAndPractisesThem();
    void practiceMissesArePractisedAgain();
    void closingTheBoardAbortsAndBuildsANewOne();
    void everyRoundsAnswersGoIntoTheHistory();
    void practiseDuePlaysTheDueCardsInTheirGame_data();
    void practiseDuePlaysTheDueCardsInTheirGame();
    void progressWindowPractisesWhatIsDue();
    void historyThatCannotBeWrittenIsToldOnce_data();
    void historyThatCannotBeWrittenIsToldOnce();
    void keyboardAloneStartsAGameAndShowsTheScores();
    void faultsEndTheProgramWithAMessage_data();
    void faultsEndTheProgramWithAMessage();
    void installedGameKeepsScoresOnlyInTheHomeFolder_data();
    void installedGameKeepsScoresOnlyInTheHomeFolder();

private:
    // The history file the menu's round flow uses; tests overwrite it or lock it before a game is
    // played.
    QString historyPath() const { return m_menu->roundFlow()->history().path(); }

    MenuTestEnvironment m_environment;
    // Held by pointer so that init can delete the menu, and with it the history it holds, before
    // the folder is cleared.
    std::unique_ptr<Form3> m_menu;
    // Counts calls of the program-ending callback that init installs on the menu.
    int m_endings = 0;
};

void TestGameFlow::initTestCase()
{
    QVERIFY(m_environment.isValid());
    // The message names the usual cause when the asset tree cannot be linked into the test folder.
    QVERIFY2(m_environment.linkAssetTree(), "the asset tree has not been generated in the build folder");
    Fonts::install();
}

void TestGameFlow::init()
{
    m_menu.reset(); // lets go of the answer history
    m_environment.reset();
    const QDir folder(m_environment.programFolder());
    // Each test starts with no high scores at all.
    QFile::remove(folder.filePath(QStringLiteral("highscores.mdb")));
    // The pattern catches the progress database and any files beside it. Owner permissions are
    // restored first, because a test may have made the file read-only. A path that cannot be
    // removed as a file was made a folder by a test, and is removed recursively.
    for (const QString &file : folder.entryList({QStringLiteral("progress.sqlite*")}, QDir::AllEntries | QDir::Hidden)) {
        QFile::setPermissions(folder.filePath(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!QFile::remove(folder.filePath(file)))
            QDir(folder.filePath(file)).removeRecursively();
    }
    m_menu = std::make_unique<Form3>();
    m_endings = 0;
    // The ending callback only counts its calls, so m_endings shows how often closing the menu
    // ended the program.
    m_menu->setProgramEnding([this] { ++m_endings; });
    m_menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));
}

void TestGameFlow::pickStatesWithWrongAnswersStoresTheName()
{
    // Pick States asks each of the 48 states once and counts wrong answers too, so this game takes
    // 48 answers of which 45 are right.
    Player player(rightAfter(3));
    bool namePlateShown = false;
    bool flasherRunning = true;
    bool pressedFaceShown = false;
    // The hook looks at the board before its first answer: the name plate, the flashing timer, and
    // whether the menu button still shows its pressed face.
    player.atGameStart = [&](Form1 *board) {
        namePlateShown = board->Picture5->isVisible();
        flasherRunning = board->Timer2->isActive();
        pressedFaceShown = m_menu->Picture2[1]->isVisible();
    };
    QTest::mouseClick(m_menu->Picture2[0], Qt::LeftButton);

    QVERIFY(!player.unclickableState);
    QCOMPARE(player.windows, (QStringList{"Form1", "Form2", "Form2b", "HighScores"}));
    QCOMPARE(player.answered, 48);
    QVERIFY(namePlateShown);
    QVERIFY(!flasherRunning);
    QVERIFY(pressedFaceShown);
    QVERIFY(raisedFaceShown(m_menu->Picture2));

    const GameState &state = game();
    QCOMPARE(state.statesRight, Integer(45));
    // Line index 1 is the second results line: 3 wrong answers at 100 points each give -300.
    QCOMPARE(player.resultLines.at(1), QStringLiteral("3 States wrong = -300 points"));
    QCOMPARE(player.resultLines.at(3), QStringLiteral("Mega Bonus for All States = 0 points"));
    QCOMPARE(player.resultLines.at(4), QStringLiteral("Your Score = %1 points").arg(state.score));
    QVERIFY(state.score > 0);

    // List 1 is the Pick States list, and only the player's own name is on it.
    QCOMPARE(player.firstListShown, 1);
    QCOMPARE(player.listNames, QStringList{"Ada Lovelace"});
    const QList<ScoreRow> stored = HighScoreStore::readScoreList(PickStates);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].name, QStringLiteral("Ada Lovelace"));
    // The store keeps the score as text, so it is compared with the score written as a number.
    QCOMPARE(stored[0].score, QString::number(state.score));
    QCOMPARE(stored[0].time, state.timeText);
    QVERIFY(stored[0].isNew);
    QVERIFY(HighScoreStore::readScoreList(FindAllStates).isEmpty());
    QVERIFY(HighScoreStore::readScoreList(PickNames).isEmpty());

    // The board stays loaded, hidden, for the next game; ending the program
    // from the menu does not run the board's closing.
    QPointer<Form1> board = m_menu->board();
    QVERIFY(board && !board->isVisible());
    m_menu->close();
    // Closing the menu called the program ending exactly once.
    QCOMPARE(m_endings, 1);
    QVERIFY(board);
    QVERIFY(!game().gameAborted);
}

void TestGameFlow::findAllStatesEndsWhenEveryStateIsFound()
{
    Player player(rightAfter(4), QStringLiteral("Grace"));
    QTest::mouseClick(m_menu->Picture4[0], Qt::LeftButton);

    QVERIFY(!player.unclickableState);
    QCOMPARE(player.windows, (QStringList{"Form1", "Form2", "Form2b", "HighScores"}));
    // 4 wrong clicks plus 48 right ones give 52 answers.
    QCOMPARE(player.answered, 4 + 48); // wrong clicks never end the game
    QCOMPARE(game().statesRight, Integer(48));
    QCOMPARE(player.resultLines.at(1), QStringLiteral("0 States wrong = -0 points"));
    QCOMPARE(player.resultLines.at(3), QStringLiteral("Mega Bonus for All States = 500 points"));
    // 1800 is the largest time bonus the help text describes: 10 points for each of 180 seconds.
    QVERIFY2(game().score <= 1800, "Find All States earns no mega bonus");
    // List 2 is the Find All States list.
    QCOMPARE(player.firstListShown, 2);
    QCOMPARE(namesIn(FindAllStates), QList<QString>{"Grace"});
    QVERIFY(namesIn(PickStates).isEmpty());
    QVERIFY(raisedFaceShown(m_menu->Picture4));
}

void TestGameFlow::pickNamesWithCapitals()
{
    // Capitals on, from the menu's own box.
    QTest::mouseClick(m_menu->Picture5[2], Qt::LeftButton);
    QVERIFY(game().playCapitals);

    Player player(rightAfter(0), QStringLiteral("Hedy"));
    bool namePlateShown = true;
    bool flasherRunning = false;
    bool starsShown = false;
    int topLeftButton = -1;
    player.atGameStart = [&](Form1 *board) {
        namePlateShown = board->Picture5->isVisible();
        flasherRunning = board->Timer2->isActive();
        starsShown = board->Picture6[0]->isVisible();
        // Buttons are compared as (y, x) pairs: the smaller y wins, and x breaks a tie. The result
        // is the button highest on the board and then furthest left.
        QPoint corner(INT_MAX, INT_MAX);
        for (int n = 0; n < 48; ++n) {
            const QPoint at = board->Picture3[n]->pos();
            if (std::pair(at.y(), at.x()) < std::pair(corner.y(), corner.x())) {
                corner = at;
                topLeftButton = n;
            }
        }
    };
    QTest::mouseClick(m_menu->Picture3[0], Qt::LeftButton);

    QCOMPARE(player.windows, (QStringList{"Form1", "Form2", "Form2b", "HighScores"}));
    QVERIFY(!namePlateShown);
    QVERIFY(flasherRunning);
    QVERIFY(starsShown);
    QCOMPARE(topLeftButton, 29); // Albany, New York's capital, comes first
    QCOMPARE(game().statesRight, Integer(48));
    QCOMPARE(player.resultLines.at(1), QStringLiteral("0 States wrong = -0 points"));
    // The time bonus is at most 1800, so only a score that includes the 500-point bonus can pass
    // 2000.
    QVERIFY2(game().score > 2000, "all right in Pick Names earns the mega bonus");
    QCOMPARE(player.firstListShown, 3);
    QCOMPARE(namesIn(PickNames), QList<QString>{"Hedy"});
    QVERIFY(raisedFaceShown(m_menu->Picture3));

    // The High Scores button then opens on the list of the game just played.
    player.stop();
    Player viewer(rightAfter(0));
    QTest::mouseClick(m_menu->Picture6[0], Qt::LeftButton);
    QCOMPARE(viewer.windows, QStringList{"HighScores"});
    QCOMPARE(viewer.firstListShown, 3);
    QCOMPARE(viewer.listNames, QStringList{"Hedy"});
    QVERIFY(raisedFaceShown(m_menu->Picture6));
}

void TestGameFlow::highScoresButtonBeforeAnyGameShowsPickStates()
{
    HighScoreStore::addScore(PickStates, QStringLiteral("Earlier"), 900, QStringLiteral("01:10:00"));
    Player viewer(rightAfter(0));
    // The High Scores button, pressed before any game has been played.
    QTest::mouseClick(m_menu->Picture6[0], Qt::LeftButton);
    QCOMPARE(viewer.windows, QStringList{"HighScores"});
    QCOMPARE(viewer.firstListShown, 1);
    QCOMPARE(viewer.listNames, QStringList{"Earlier"});
    // Showing the scores alone still sets the game to Pick States, with showScoresOnly set to 1.
    QCOMPARE(game().gameMode, Integer(PickStates));
    QCOMPARE(game().showScoresOnly, Integer(1));
    QVERIFY(!m_menu->board()); // only showing scores loads no board
}

void TestGameFlow::escapeAbortsAndKeepsTheBoard()
{
    // A row left new by an earlier game loses its mark as soon as the game starts.
    HighScoreStore::addScore(PickStates, QStringLiteral("Earlier"), 900, QStringLiteral("01:10:00"));
    QVERIFY(HighScoreStore::readScoreList(PickStates).at(0).isNew);

    // Two right answers, then Escape on the third question.
    Player player(rightThen(2, Answer::Escape));
    QTest::mouseClick(m_menu->Picture2[0], Qt::LeftButton);
    // An aborted game shows its results, but no name entry and no list.
    QCOMPARE(player.windows, (QStringList{"Form1", "Form2"}));
    QCOMPARE(player.resultLines.at(4), QStringLiteral("Your Score = Game Aborted"));
    QCOMPARE(game().score, Long(0));
    QVERIFY(!HighScoreStore::readScoreList(PickStates).at(0).isNew);
    QCOMPARE(namesIn(PickStates), QList<QString>{"Earlier"});
    QVERIFY(raisedFaceShown(m_menu->Picture2));

    QPointer<Form1> board = m_menu->board();
    QVERIFY(board);
    // The colours are copied now, so they can be compared after the next game on the same board.
    const auto colours = game().stateColour;

    player.stop();
    Player again(rightThen(1, Answer::Escape));
    // Find All States now starts on the same board object that the aborted game left.
    QTest::mouseClick(m_menu->Picture4[0], Qt::LeftButton);
    QCOMPARE(again.windows, (QStringList{"Form1", "Form2"}));
    QCOMPARE(again.board.data(), board.data());
    QVERIFY(game().stateColour == colours);
    // The hovered state is skipped. In stateColour red is the low byte, green the next one and
    // blue the third, so 0x123456 gives red 0x56, green 0x34 and blue 0x12. Only 24 bits are
    // compared, so alpha plays no part.
    for (int n = 0; n < 48; ++n)
        if (n != game().hoveredState)
            QCOMPARE(board->Picture2[n]->backColor().rgb() & 0xffffff,
                     QColor(colours[n] & 0xff, (colours[n] >> 8) & 0xff, (colours[n] >> 16) & 0xff).rgb() & 0xffffff);
}

// Without a mouse: Tab to a game button, Enter starts the game, Escape leaves
// the board and the results, Space opens the high scores and Enter closes them.
void TestGameFlow::keyboardAloneStartsAGameAndShowsTheScores()
{
    // Keys go to the active window, so the menu must be active before any key is sent.
    QVERIFY(QTest::qWaitForWindowActive(m_menu.get()));
    QStringList windows;
    QPointer<QWidget> last;
    QTimer keys;
    connect(&keys, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == last || !modal->isVisible())
            return;
        // An inactive modal window is activated first and handled at a later tick, so keys reach
        // it through its own window.
        if (!modal->isActiveWindow()) {
            modal->activateWindow();
            return;
        }
        last = modal;
        windows << QString::fromLatin1(modal->metaObject()->className());
        const bool list = qobject_cast<HighScores *>(modal);
        // The high-score list is closed with Return; the board and the results are left with
        // Escape.
        QTest::keyClick(modal->windowHandle(), list ? Qt::Key_Return : Qt::Key_Escape);
    });
    keys.start(10);
    QWindow *menu = m_menu->windowHandle();

    QTest::keyClick(menu, Qt::Key_Tab);
    QTest::keyClick(menu, Qt::Key_Tab);
    // Two Tabs bring focus to the widget that FacePair gives for the Pick Names button.
    QCOMPARE(QApplication::focusWidget(), FacePair::of(m_menu->Picture3[0]));
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(windows, (QStringList{"Form1", "Form2"}));
    QCOMPARE(game().gameMode, Integer(PickNames));
    QVERIFY(game().gameAborted);
    QVERIFY(raisedFaceShown(m_menu->Picture3));
    QCOMPARE(m_menu->focusWidget(), FacePair::of(m_menu->Picture3[0])); // the focus is where it was

    // The menu is activated again after the game, so the Tabs below go to it.
    m_menu->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_menu.get()));
    // From the Pick Names button, four more Tabs reach the High Scores button.
    for (int tab = 0; tab < 4; ++tab)
        QTest::keyClick(menu, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), FacePair::of(m_menu->Picture6[0]));
    QTest::keyClick(menu, Qt::Key_Space);
    QCOMPARE(windows, (QStringList{"Form1", "Form2", "HighScores"}));
    QVERIFY(raisedFaceShown(m_menu->Picture6));
}

void TestGameFlow::reviewShowsTheMissesAndPractisesThem()
{
    // Three wrong clicks first; the practice round is then answered right.
    struct Miss
    {
        // The state asked and the state that was clicked, for each of the three wrong answers.
        int asked, clicked;
    };
    QList<Miss> wrongClicks;
    QByteArray scoresBeforePractice;
    const QString scoresFile = QDir(m_environment.programFolder()).filePath(QStringLiteral("highscores.mdb"));
    auto readScores = [&] {
        QFile file(scoresFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no file");
    };
    QList<Integer> practised;
    QStringList boardCaptions;
    // Every question records the board's caption. Indices 0 to 2 are wrong and their pairs are
    // kept. From index 48 on, the practice round is being played: its states are kept, and the
    // scores file is read at its first question.
    Player player([&](int answered) {
        boardCaptions << QApplication::activeModalWidget()->windowTitle();
        if (answered < 3) {
            wrongClicks.append({game().currentState, (game().currentState + 17) % 48});
            return Answer::Wrong;
        }
        if (answered >= 48) {
            if (answered == 48)
                scoresBeforePractice = readScores();
            practised << game().currentState;
        }
        return Answer::Right;
    });

    QStringList captions;
    bool reviewShownAfterPractice = true;
    QPointer<Form2> firstResults;
    player.atResults = [&](Form2 *results) {
        if (results == firstResults)
            return true; // the review is on its way
        captions << results->windowTitle();
        if (captions.size() == 1) {
            // Without a review button the player reads these results and moves on; the window list
            // will then lack the review.
            if (!results->reviewButton()->isVisible())
                return false;
            firstResults = results;
            // Clicked from the event loop: the review's own loop must not run inside the player's look.
            QTimer::singleShot(0, results, [results] { QTest::mouseClick(results->reviewButton(), Qt::LeftButton); });
            return true;
        }
        // The second results window, the practice round's, must not offer a review.
        reviewShownAfterPractice = results->reviewButton()->isVisible();
        return false;
    };

    QStringList rows;
    QStringList accessibleRows;
    QList<QRgb> askedPixels, arrowPixels;
    QList<int> redStates;
    QList<int> underArrows;
    int highlightedOnFocus = -1;
    QRgb highlightedArrow = 0;
    player.atReview = [&](ReviewWindow *review) {
        const QListWidget *list = review->missList();
        for (int row = 0; row < list->count(); ++row) {
            rows << list->item(row)->text();
            accessibleRows << list->item(row)->data(Qt::AccessibleTextRole).toString();
        }
        review->missList()->setCurrentRow(-1); // no pair highlighted
        const QImage map = review->map()->grab().toImage();
        // The state areas come from the asset tree, so each state's deepest point can be compared
        // with its pixel on the map.
        const StateAreas areas = StateAreas::fromAssetTree();
        // Where a point of the map is shown; the map shrinks on a small screen.
        const auto shown = [&](const QPointF &point) {
            // fromMap turns map coordinates into widget coordinates. The grab is in device pixels,
            // so the point is scaled by the ratio: with ratio 2, (100, 50) becomes (200, 100).
            return (review->map()->fromMap(point) * map.devicePixelRatio()).toPoint();
        };
        // On a shrunken map an arrow is thinner than its halo's blend: its
        // darkest pixel next to the point is its colour.
        const auto onArrow = [&](const QImage &image, const QPointF &point) {
            // The nine pixels around the point are compared by qGray, and the darkest of them is
            // returned.
            const QPoint centre = shown(point);
            QRgb darkest = image.pixel(centre);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (qGray(image.pixel(centre + QPoint(dx, dy))) < qGray(darkest))
                        darkest = image.pixel(centre + QPoint(dx, dy));
            return darkest;
        };
        for (int miss = 0; miss < wrongClicks.size(); ++miss) {
            // For each miss, the pixel at the asked state's deepest point and a pixel on its arrow
            // at mid-length are kept.
            askedPixels << map.pixel(shown(areas.deepestPoint(wrongClicks[miss].asked)));
            arrowPixels << onArrow(map, review->map()->arrow(miss).pointAt(0.5));
        }
        // An arrow is drawn over the states it leaves and crosses (the widest
        // part, its head, reaches 4 pixels from its line): their hearts take its colour.
        for (int n = 0; n < 48; ++n)
            for (int miss = 0; miss < wrongClicks.size(); ++miss)
                if (wrongClicks[miss].asked != n
                    && distanceFromSegment(areas.deepestPoint(n), review->map()->arrow(miss)) < 6)
                    underArrows << n;
        // Every other state's heart: red exactly when missed.
        for (int n = 0; n < 48; ++n)
            if (!underArrows.contains(n) && map.pixel(shown(areas.deepestPoint(n))) == ReviewMap::MissedColour.rgb())
                redStates << n;
        // Moving to a row by keyboard highlights its pair.
        review->missList()->setFocus();
        // Row 0 is selected first and Down then moves to row 1, so the map must highlight pair 1,
        // and arrow 1 is sampled.
        review->missList()->setCurrentRow(0);
        QTest::keyClick(review->missList(), Qt::Key_Down);
        highlightedOnFocus = review->map()->highlighted();
        highlightedArrow = review->map()->grab().toImage().pixel(shown(review->map()->arrow(1).pointAt(0.5)));
        // "Practice these" by keyboard.
        review->practiceButton()->setFocus();
        QTest::keyClick(review->practiceButton(), Qt::Key_Space);
    };

    // The click returns only after the game, the review, the name entry, the list and the practice
    // round are all over.
    QTest::mouseClick(m_menu->Picture2[0], Qt::LeftButton);

    QVERIFY(!player.unclickableState);
    // The name entry and the list come after the review, and the practice board and its results
    // come after them; the practice results open no review.
    QCOMPARE(player.windows, (QStringList{"Form1", "Form2", "ReviewWindow", "Form2b", "HighScores", "Form1", "Form2"}));
    QCOMPARE(captions, (QStringList{"Your Score", "Practice"}));
    QCOMPARE(wrongClicks.size(), 3);

    QCOMPARE(rows.size(), 3);
    for (int miss = 0; miss < 3; ++miss) {
        // Each row starts with the asked and the clicked state's names and ends with a time in two
        // decimals and " s", for example "12.34 s".
        const QString expected = QStringLiteral("Asked %1, you clicked %2 \u2014 ")
                                     .arg(StateCatalogue::stateName(wrongClicks[miss].asked),
                                          StateCatalogue::stateName(wrongClicks[miss].clicked));
        QVERIFY2(rows[miss].startsWith(expected), qPrintable(rows[miss]));
        QVERIFY2(QRegularExpression(QStringLiteral("\\d+\\.\\d\\d s$")).match(rows[miss]).hasMatch(),
                 qPrintable(rows[miss]));
        // Screen readers get exactly the text shown in the row.
        QCOMPARE(accessibleRows[miss], rows[miss]);
    }
    // Misses are kept once each, in the order they were first made.
    QList<int> missed;
    for (const Miss &miss : std::as_const(wrongClicks))
        if (!missed.contains(miss.asked))
            missed << miss.asked;
    QList<int> expectedRed;
    for (int n : missed)
        if (!underArrows.contains(n))
            expectedRed << n;
    // redStates is gathered in ascending state order, so the expected list is sorted before the
    // two are compared.
    std::sort(expectedRed.begin(), expectedRed.end());
    QCOMPARE(redStates, expectedRed);
    for (int miss = 0; miss < 3; ++miss) {
        const QColor arrow(arrowPixels[miss]);
        // Each arrow must be bluish: blue more than 20 above red, and red under 120.
        QVERIFY2(arrow.blue() > arrow.red() + 20 && arrow.red() < 120,
                 qPrintable(QStringLiteral("arrow %1 is %2").arg(miss).arg(arrow.name())));
    }
    // The pair of row 1 is highlighted, and its arrow turns yellow, with much red and little blue.
    QCOMPARE(highlightedOnFocus, 1);
    QVERIFY2(QColor(highlightedArrow).red() > 120 && QColor(highlightedArrow).blue() < 60, "the highlighted arrow is yellow");

    // The practice round: the three missed states, each once, judged alike but never stored.
    std::sort(practised.begin(), practised.end());
    std::sort(missed.begin(), missed.end());
    // practised holds Integer values, so it is turned into a QList<int> before it is compared with
    // missed.
    QCOMPARE(QList<int>(practised.begin(), practised.end()), missed);
    QCOMPARE(player.answered, 48 + 3);
    // Its results: how many of its states were right and the time, no bonus and no score.
    QVERIFY2(player.resultLines.at(0).startsWith(QStringLiteral("Your Time was ")), qPrintable(player.resultLines.at(0)));
    QCOMPARE(player.resultLines.mid(1), (QStringList{"3 of 3 States right", "", "", "Practice round: not scored"}));
    // The board says "Practice" while the round is played, and no longer after it.
    QCOMPARE(boardCaptions.size(), 48 + 3);
    QCOMPARE(boardCaptions.first(), QStringLiteral("Pick States:    Press F1 for help"));
    // Captions from index 48 on belong to the practice round's 3 questions.
    QCOMPARE(boardCaptions.mid(48), QStringList(3, QStringLiteral("Practice:    Press F1 for help")));
    QVERIFY(!reviewShownAfterPractice);
    QVERIFY(!scoresBeforePractice.isEmpty());
    // The scores file read before the practice round is the same, to the byte, after it.
    QCOMPARE(readScores(), scoresBeforePractice);
    QCOMPARE(namesIn(PickStates), QList<QString>{"Ada Lovelace"});
    // The stored row is still marked new after the practice round.
    QVERIFY(HighScoreStore::readScoreList(PickStates).at(0).isNew);
    QVERIFY(raisedFaceShown(m_menu->Picture2));
    // Once the practice round is over, the game no longer counts as a practice round.
    QVERIFY(!game().isPracticeRound());
}

void TestGameFlow::practiceMissesArePractisedAgain()
{
    // Find All States with two wrong clicks; the first practice round misses
    // its first question, the second practice round asks just that state.
    QList<QList<Integer>> rounds;
    const QString scoresFile = QDir(m_environment.programFolder()).filePath(QStringLiteral("highscores.mdb"));
    auto readScores = [&] {
        QFile file(scoresFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no file");
    };
    QByteArray scoresAfterGame;
    Player player([&](int answered) {
        // The main game takes 2 wrong and 48 right answers, so index 50 is the first question of
        // the first practice round; the scores file is read there.
        if (answered == 50)
            scoresAfterGame = readScores();
        // practiceQuestions is recorded each time it changes, which adds one entry for each
        // practice round.
        if (answered >= 50 && (rounds.isEmpty() || rounds.last() != game().practiceQuestions))
            rounds << game().practiceQuestions;
        // Indices 0 and 1 miss in the game and index 50 misses in the first practice round. Every
        // other answer is right.
        return answered < 2 || answered == 50 ? Answer::Wrong : Answer::Right;
    });
    QStringList captions;
    QList<Form2 *> seen;
    player.atResults = [&](Form2 *results) {
        // Each results window is handled once. While a queued review click is pending, the same
        // window is left alone.
        if (seen.contains(results))
            return true;
        seen << results;
        captions << results->windowTitle();
        if (!results->reviewButton()->isVisible())
            return false;
        QTimer::singleShot(0, results, [results] { QTest::mouseClick(results->reviewButton(), Qt::LeftButton); });
        return true;
    };
    // The review starts practice at once, without looking at its rows.
    player.atReview = [](ReviewWindow *review) { review->practiceButton()->click(); };

    QTest::mouseClick(m_menu->Picture4[0], Qt::LeftButton);

    QCOMPARE(player.windows, (QStringList{"Form1", "Form2", "ReviewWindow", "Form2b", "HighScores", "Form1", "Form2",
                                          "ReviewWindow", "Form1", "Form2"}));
    QCOMPARE(captions, (QStringList{"Your Score", "Practice", "Practice"}));
    // Find All States asks again after a wrong click. The first practice round of 2 states
    // therefore takes 3 answers, and the second round of 1 state takes 1: 2 + 48 + 3 + 1 = 54.
    QCOMPARE(player.answered, 2 + 48 + 3 + 1);
    QCOMPARE(rounds.size(), 2);
    QCOMPARE(rounds[0].size(), 2);
    QCOMPARE(rounds[1].size(), 1);
    // The state asked in the second practice round is one of the first round's.
    QVERIFY(rounds[0].contains(rounds[1][0]));
    QCOMPARE(game().gameMode, Integer(FindAllStates));
    QCOMPARE(namesIn(FindAllStates).size(), 1); // only the game itself was stored
    QCOMPARE(readScores(), scoresAfterGame);
    QVERIFY(raisedFaceShown(m_menu->Picture4));

    // The history keeps the game and both practice rounds, every answer once.
    AnswerHistory &history = m_menu->roundFlow()->history();
    QList<PlayedGame> games;
    QVERIFY2(history.readGames(games), qPrintable(history.errorString()));
    QCOMPARE(games.size(), 3);
    QCOMPARE((QList<bool>{games[0].practice, games[1].practice, games[2].practice}), (QList<bool>{false, true, true}));
    Progress progress;
    QVERIFY(history.read(progress));
    int answers = 0;
    for (int n = 0; n < StateCount; ++n)
        answers += progress.memory(Card{CardKind::FindByName, n}).asked;
    QCOMPARE(answers, player.answered);
}

void TestGameFlow::closingTheBoardAbortsAndBuildsANewOne()
{
    // One right answer, then the board is closed.
    Player player(rightThen(1, Answer::Close));
    QTest::mouseClick(m_menu->Picture2[0], Qt::LeftButton);
    QCOMPARE(player.windows, (QStringList{"Form1", "Form2"}));
    QCOMPARE(player.resultLines.at(4), QStringLiteral("Your Score = Game Aborted"));
    QVERIFY(!player.board); // gone with its window
    // The menu no longer holds a board after the closed one is deleted.
    QVERIFY(!m_menu->board());
    const auto colours = game().stateColour;

    player.stop();
    // Escape on the very first question of the new game.
    Player again(rightThen(0, Answer::Escape));
    QTest::mouseClick(m_menu->Picture2[0], Qt::LeftButton);
    QCOMPARE(again.windows, (QStringList{"Form1", "Form2"}));
    QVERIFY(again.board);
    QVERIFY2(game().stateColour != colours, "a board built anew draws new colours");
}

void TestGameFlow::everyRoundsAnswersGoIntoTheHistory()
{
    QList<int> missed;
    // The first three questions are answered wrong, and their states are kept.
    Player player([&](int answered) {
        if (answered >= 3)
            return Answer::Right;
        missed << game().currentState;
        return Answer::Wrong;
    });
    QTest::mouseClick(m_menu->Picture2[0], Qt::LeftButton);
    QCOMPARE(player.answered, 48);
    const Long score = game().score;

    // An aborted game keeps its answers up to the abort.
    player.stop();
    Player aborting(rightThen(2, Answer::Escape));
    // A Pick Names game is aborted after two right answers.
    QTest::mouseClick(m_menu->Picture3[0], Qt::LeftButton);
    QCOMPARE(aborting.windows, (QStringList{"Form1", "Form2"}));

    AnswerHistory &history = m_menu->roundFlow()->history();
    QList<PlayedGame> games;
    QVERIFY2(history.readGames(games), qPrintable(history.errorString()));
    QCOMPARE(games.size(), 2);
    QCOMPARE(games[0].gameMode, Integer(PickStates));
    QVERIFY(!games[0].practice && !games[0].aborted && !games[0].capitals);
    QVERIFY(score > 0);
    QCOMPARE(games[0].score, score);
    QCOMPARE(games[1].gameMode, Integer(PickNames));
    QVERIFY(games[1].aborted);
    QCOMPARE(games[1].score, Long(0));

    // Each answer once, on the card of its game.
    Progress progress;
    QVERIFY2(history.read(progress), qPrintable(history.errorString()));
    // Cards are laid out kind by kind, StateCount to a kind, so index / StateCount gives the kind.
    QList<int> askedPerKind(CardKindCount, 0);
    for (int index = 0; index < CardCount; ++index)
        askedPerKind[index / StateCount] += progress.memory(Card::fromIndex(index)).asked;
    // The 48 Pick States answers are on the first kind and the 2 Pick Names answers on the third.
    // The Escape gave no answer.
    QCOMPARE(askedPerKind, (QList<int>{48, 0, 2, 0}));

    // The three misses are the weakest.
    const QList<Card> due = progress.dueCards(QDateTime::currentMSecsSinceEpoch());
    QVERIFY2(due.size() >= 3, qPrintable(QString::number(due.size())));
    QList<int> weakest;
    for (const Card &card : due.first(3)) {
        QCOMPARE(card.kind, CardKind::FindByName);
        weakest << card.state;
    }
    std::sort(weakest.begin(), weakest.end());
    std::sort(missed.begin(), missed.end());
    QCOMPARE(weakest, missed);
}

void TestGameFlow::practiseDuePlaysTheDueCardsInTheirGame_data()
{
    QTest::addColumn<CardKind>("kind");
    QTest::addColumn<bool>("capitalsOption"); // the player's, before and after
    QTest::addColumn<bool>("mixed");          // a card of another kind among them
    QTest::addColumn<int>("mode");            // the game played
    QTest::addColumn<bool>("capitalsPlayed");
    // Capitals are chosen in the options, yet find-by-name cards are played without them.
    QTest::newRow("find by name, capitals chosen") << CardKind::FindByName << true << false << int(PickStates) << false;
    QTest::newRow("name the capital") << CardKind::NameCapital << false << false << int(PickNames) << true;
    QTest::newRow("find by capital, a naming card among them")
        << CardKind::FindByCapital << false << true << int(PickStates) << true;
}

// The round asks exactly the due cards, in their order, in their game, and
// writes nothing but the history: the high scores and the options stay as
// they were, to the byte.
void TestGameFlow::practiseDuePlaysTheDueCardsInTheirGame()
{
    QFETCH(CardKind, kind);
    QFETCH(bool, capitalsOption);
    QFETCH(bool, mixed);
    QFETCH(int, mode);
    QFETCH(bool, capitalsPlayed);

    // Options chosen from the menu, so that they are in the settings file.
    QTest::mouseClick(m_menu->Picture5[2], Qt::LeftButton);
    // Picture5[2] turns capitals on and Picture5[3] turns them off, so the setting is written
    // either way.
    if (!capitalsOption)
        QTest::mouseClick(m_menu->Picture5[3], Qt::LeftButton);
    QCOMPARE(game().playCapitals, capitalsOption);
    // Stored scores make the high-score file exist, so it can be compared to the byte afterwards.
    HighScoreStore::addScore(PickStates, QStringLiteral("Earlier"), 900, QStringLiteral("01:10:00"));
    HighScoreStore::addScore(PickNames, QStringLiteral("Earlier"), 800, QStringLiteral("01:20:00"));

    AnswerHistory &history = m_menu->roundFlow()->history();
    const QList<int> missed{30, 5, 41, 12};
    QVERIFY2(keepPlayedRound(history, kind, missed, {7, 8}), qPrintable(history.errorString()));
    // The other kind is two kinds on, wrapping at CardKindCount: with four kinds, kind 3 gives
    // kind 1.
    const CardKind otherKind = static_cast<CardKind>((static_cast<int>(kind) + 2) % CardKindCount);
    QVERIFY2(keepPlayedRound(history, otherKind, {20}, {}), qPrintable(history.errorString()));
    Progress before;
    QVERIFY(history.read(before));
    // The due cards of the chosen kind, which are the 4 states just missed.
    QList<Card> cards = before.dueCards(QDateTime::currentMSecsSinceEpoch(), kind);
    QCOMPARE(cards.size(), missed.size());
    QList<int> dueStates;
    for (const Card &card : std::as_const(cards))
        dueStates << card.state;
    if (mixed)
        cards.insert(1, Card{otherKind, 20});

    const QByteArray scores = fileBytes(QDir(m_environment.programFolder()).filePath(QStringLiteral("highscores.mdb")));
    QVERIFY(scores != "no file");
    // Every settings file is snapshot, so that writes anywhere in the folder show up.
    const QMap<QString, QByteArray> settings = folderBytes(m_environment.settingsFolder());
    QVERIFY(!settings.isEmpty());

    AskedRound round;
    Player player(round.answeringRight());
    QString boardCaption;
    player.atGameStart = [&](Form1 *board) { boardCaption = board->windowTitle(); };
    QString caption;
    player.atResults = [&](Form2 *results) {
        caption = results->windowTitle();
        return false;
    };
    m_menu->roundFlow()->practiseDue({}); // a new player's: nothing to play
    m_menu->roundFlow()->practiseDue(cards);

    QVERIFY(!player.unclickableState);
    QCOMPARE(player.windows, (QStringList{"Form1", "Form2"}));
    QVERIFY2(boardCaption.startsWith(QStringLiteral("Practice")), qPrintable(boardCaption));
    QCOMPARE(caption, QStringLiteral("Practice"));
    QCOMPARE(player.resultLines.at(1), QStringLiteral("%1 of %1 States right").arg(missed.size()));
    QCOMPARE(player.resultLines.at(4), QStringLiteral("Practice round: not scored"));
    // The due cards are asked in the order they were handed over.
    QCOMPARE(round.asked, dueStates);
    QCOMPARE(round.modes, QSet<int>{mode});
    QCOMPARE(round.capitals, QSet<bool>{capitalsPlayed});
    // The capitals option is what the player set, whatever the practice round played.
    QCOMPARE(game().playCapitals, capitalsOption);
    QVERIFY(!game().isPracticeRound());

    QCOMPARE(fileBytes(QDir(m_environment.programFolder()).filePath(QStringLiteral("highscores.mdb"))), scores);
    QCOMPARE(folderBytes(m_environment.settingsFolder()), settings);

    QList<PlayedGame> games;
    QVERIFY(history.readGames(games));
    QCOMPARE(games.size(), 3);
    QVERIFY(games.last().practice);
    QCOMPARE(games.last().gameMode, Integer(mode));
    QCOMPARE(games.last().capitals, capitalsPlayed);
    Progress after;
    QVERIFY(history.read(after));
    // Each missed card was asked once in the kept round and once now, and its latest answer was
    // right.
    for (int n : missed) {
        const CardMemory &memory = after.memory(Card{kind, n});
        QCOMPARE(memory.asked, 2);
        QVERIFY(memory.lastRight);
    }
    // The other kind's card is untouched even when it was in the list handed over.
    QCOMPARE(after.memory(Card{otherKind, 20}), before.memory(Card{otherKind, 20}));
}

enum class BrokenHistory { NoProgressFile, FolderInItsPlace, Locked, ReadOnly };

void TestGameFlow::historyThatCannotBeWrittenIsToldOnce_data()
{
    QTest::addColumn<BrokenHistory>("broken");
    QTest::newRow("file that is no progress file") << BrokenHistory::NoProgressFile;
    QTest::newRow("folder in its place") << BrokenHistory::FolderInItsPlace;
    QTest::newRow("file locked by another program") << BrokenHistory::Locked;
    QTest::newRow("read-only file") << BrokenHistory::ReadOnly;
}

// Two games are played and their results shown; the player is told once,
// naming the file; nothing is written into it.
void TestGameFlow::historyThatCannotBeWrittenIsToldOnce()
{
    QFETCH(BrokenHistory, broken);
    if (broken == BrokenHistory::ReadOnly && ::geteuid() == 0)
        QSKIP("root may write a read-only file; the locked file stands for it");
    const QString path = historyPath();
    // Text that is no database, repeated to fill a file of some size.
    const QByteArray garbage = QByteArrayLiteral("these are not the answers you are looking for\n").repeated(100);
    // Another program in the middle of writing it.
    std::optional<QSqlDatabase> locker;
    // Closes the locking connection and removes it by name, at the end of the test or earlier. The
    // scope guard runs it even when a QVERIFY returns early.
    const auto unlock = [&locker] {
        if (!locker)
            return;
        locker->close();
        locker.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    };
    const auto unlockAtLast = qScopeGuard(unlock);
    switch (broken) {
    case BrokenHistory::NoProgressFile: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
        break;
    }
    case BrokenHistory::FolderInItsPlace:
        QVERIFY(QDir().mkpath(path));
        break;
    case BrokenHistory::Locked:
    case BrokenHistory::ReadOnly: {
        // A real history holding one round is written first, so the locked and read-only cases
        // begin from a readable file.
        AnswerHistory earlier(path);
        QVERIFY2(keepPlayedRound(earlier, CardKind::FindByName, {3}, {4}), qPrintable(earlier.errorString()));
        break;
    }
    }
    if (broken == BrokenHistory::ReadOnly)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (broken == BrokenHistory::Locked) {
        locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        locker->setDatabaseName(path);
        QVERIFY(locker->open());
        QSqlQuery lock(*locker);
        // An exclusive SQLite transaction on another connection keeps every other writer out for
        // as long as it stays open.
        QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(lock.lastError().text()));
    }
    const QByteArray bytes = fileBytes(path);

    QStringList notices;
    // Notices are collected here instead of being shown, and the guard below removes the handler.
    setNoticeHandler([&notices](const QString &description) { notices << description; });
    const auto noticesShown = qScopeGuard([] { setNoticeHandler({}); });

    Player player(rightThen(2, Answer::Escape));
    QTest::mouseClick(m_menu->Picture2[0], Qt::LeftButton);
    QCOMPARE(player.windows, (QStringList{"Form1", "Form2"}));
    QCOMPARE(player.resultLines.at(4), QStringLiteral("Your Score = Game Aborted"));
    player.stop();
    Player again(rightThen(1, Answer::Escape));
    QTest::mouseClick(m_menu->Picture4[0], Qt::LeftButton);
    QCOMPARE(again.windows, (QStringList{"Form1", "Form2"}));
    QCOMPARE(again.resultLines.at(4), QStringLiteral("Your Score = Game Aborted"));

    // Two games were played, and the player was told once.
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains(QDir::toNativeSeparators(path)), qPrintable(notices[0]));
    QVERIFY2(notices[0].contains(QStringLiteral("cannot keep your progress")), qPrintable(notices[0]));
    QCOMPARE(fileBytes(path), bytes);
    // The lock is released before the file is read back.
    unlock();
    if (broken == BrokenHistory::Locked || broken == BrokenHistory::ReadOnly) {
        QList<PlayedGame> games;
        // A fresh AnswerHistory reads only the round that was written before the games.
        QVERIFY(AnswerHistory(path).readGames(games));
        QCOMPARE(games.size(), 1); // the one kept before
    }
}

void TestGameFlow::faultsEndTheProgramWithAMessage_data()
{
    QTest::addColumn<QStringList>("leftOut");
    QTest::addColumn<QByteArray>("brokenDatabase");
    QTest::addColumn<QString>("named");
    // The scores are marked old before the button is pressed, the board loaded after.
    QTest::addColumn<bool>("pressedFace");
    // Each row gives the asset files left out of the tree, the bytes that replace the database,
    // the name the message must contain, and whether the pressed face must show.
    QTest::newRow("missing state outline") << QStringList{"StatesUp/7.rgn"} << QByteArray() << "7.rgn" << true;
    QTest::newRow("missing name button") << QStringList{"plain/12.gif"} << QByteArray() << "12.gif" << true;
    QTest::newRow("database that is no database")
        << QStringList() << QByteArray("these are not the scores you are looking for\n") << "highscores.mdb" << false;
}

void TestGameFlow::faultsEndTheProgramWithAMessage()
{
    QFETCH(QStringList, leftOut);
    QFETCH(QByteArray, brokenDatabase);
    QFETCH(QString, named);
    QFETCH(bool, pressedFace);
    QTemporaryDir folder;
    QTemporaryDir settings;
    QVERIFY(MenuTestEnvironment::linkAssetTree(folder.path(), leftOut));
    if (!brokenDatabase.isEmpty()) {
        QFile database(folder.filePath(QStringLiteral("highscores.mdb")));
        QVERIFY(database.open(QIODevice::WriteOnly));
        // The text is repeated 200 times, so the database file is not tiny.
        database.write(brokenDatabase.repeated(200));
    }

    QProcess run;
    // The test runs its own executable again; main sends "--fault-child" to runFaultChild.
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--fault-child"), folder.path(), settings.path()});
    QVERIFY(run.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    // The child exits with 0 only if a game began or the click returned, so a non-zero code means
    // the program itself ended after the message.
    QVERIFY2(run.exitCode() != 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("message: ")), qPrintable(output));
    // Only the text after the first "message: ", up to the end of that line, must name the file.
    QVERIFY2(output.section(QStringLiteral("message: "), 1).section(QLatin1Char('\n'), 0, 0).contains(named),
             qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("board shown: no")), qPrintable(output));
    QVERIFY2(output.contains(pressedFace ? QStringLiteral("pressed face: yes") : QStringLiteral("pressed face: no")),
             qPrintable(output));
    // Neither "the game started" nor "the game returned" may appear.
    QVERIFY2(!output.contains(QStringLiteral("the game")), qPrintable(output));
}

enum class Home { Writable, UnderAFile, ReadOnly, BrokenFile };

void TestGameFlow::installedGameKeepsScoresOnlyInTheHomeFolder_data()
{
    QTest::addColumn<Home>("home");
    // The windows the child reports, joined by spaces, then the text the one message must contain,
    // then the child's exit code.
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("message"); // what the one message must say; empty: none
    QTest::addColumn<int>("status");
    QTest::newRow("home that can be written")
        << Home::Writable << "Form1 Form2 Form2b HighScores" << QString() << 0;
    QTest::newRow("data folder that cannot be made")
        << Home::UnderAFile << "QMessageBox Form1 Form2" << "is not a folder" << 0;
    QTest::newRow("home that cannot be written")
        << Home::ReadOnly << "QMessageBox Form1 Form2" << "cannot be written" << 0;
    // A broken file of the player's own makes the child exit with 1, without playing.
    QTest::newRow("own file that is no database")
        << Home::BrokenFile << "" << "move this file to another folder" << 1;
}

// Whoever runs it, root included, an installed program keeps its scores in
// the player's data folder and never in its own. Where they cannot be kept
// the game is still played, without a name entry or a list.
void TestGameFlow::installedGameKeepsScoresOnlyInTheHomeFolder()
{
    QFETCH(Home, home);
    QFETCH(QString, windows);
    QFETCH(QString, message);
    QFETCH(int, status);
    if (home == Home::ReadOnly && ::geteuid() == 0)
        QSKIP("root may write in a read-only folder; the data folder that cannot be made stands for it");

    QTemporaryDir root;
    QTemporaryDir settings;
    const QDir prefix(root.path());
    // An installed layout: the program in bin and the assets in share/tarvolo.
    QVERIFY(prefix.mkpath(QStringLiteral("bin")) && prefix.mkpath(QStringLiteral("share/tarvolo")));
    const QString installed = prefix.filePath(QStringLiteral("share/tarvolo"));
    QVERIFY(MenuTestEnvironment::linkAssetTree(installed, {}));
    const QString program = prefix.filePath(QStringLiteral("bin/tst_gameflow"));
    // The copy is launched later with "--installed-child", which main sends to runInstalledChild.
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    // Read-only, as installed; root may write it all the same.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(installed, readOnly));
    // Owner write is given back at the end, so the temporary folder can be removed.
    const auto writableAgain = qScopeGuard([&] { QFile::setPermissions(installed, readOnly | QFile::WriteOwner); });

    QString dataHome = prefix.filePath(QStringLiteral("data"));
    const QByteArray garbage = QByteArrayLiteral("not a list of scores\n").repeated(100);
    switch (home) {
    case Home::Writable:
        break;
    case Home::UnderAFile: {
        QFile file(prefix.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A folder under a plain file can never be made.
        dataHome = prefix.filePath(QStringLiteral("file/data"));
        break;
    }
    case Home::ReadOnly:
        QVERIFY(prefix.mkdir(QStringLiteral("data")));
        // The folder exists, but its owner may not write into it.
        QVERIFY(QFile::setPermissions(dataHome, QFile::ReadOwner | QFile::ExeOwner));
        break;
    case Home::BrokenFile: {
        QVERIFY(prefix.mkpath(QStringLiteral("data/Tarvolo")));
        QFile file(prefix.filePath(QStringLiteral("data/Tarvolo/highscores.mdb")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
        break;
    }
    }
    const QString ownFile = QDir(dataHome).filePath(QStringLiteral("Tarvolo/highscores.mdb"));

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME points the child's user data folder at dataHome.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    run.setProcessEnvironment(environment);
    run.start(program, {QStringLiteral("--installed-child"), settings.path()});
    QVERIFY(run.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
    // Write is given back before anything can fail, so the folder can be cleaned up.
    if (home == Home::ReadOnly)
        QFile::setPermissions(dataHome, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), status);

    // Nothing is ever written into the installed tree, whatever the case.
    QVERIFY2(!QFile::exists(QDir(installed).filePath(QStringLiteral("highscores.mdb"))), qPrintable(output));
    const QStringList messages = output.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^message: ")));
    // Where the scores cannot be kept, the progress beside them cannot be
    // either: the one message says so, and no other comes after the game.
    const QString progressFile = QDir::toNativeSeparators(QDir(dataHome).filePath(QStringLiteral("Tarvolo/progress.sqlite")));
    // The messages that name the progress file, as opposed to the high-score file.
    const QStringList progressMessages = messages.filter(progressFile);
    if (message.isEmpty()) {
        QVERIFY2(messages.isEmpty(), qPrintable(output));
    } else {
        // One message about the scores, naming the file and what it says.
        QCOMPARE(messages.size() - progressMessages.size(), 1);
        QVERIFY2(messages.first().contains(QDir::toNativeSeparators(ownFile)), qPrintable(output));
        QVERIFY2(messages.first().contains(message), qPrintable(output));
        // When the game is still played, the one message covers the scores and the progress
        // together, and no separate progress message follows.
        if (status == 0) {
            QVERIFY2(messages.first().contains(QStringLiteral("cannot keep your high scores")), qPrintable(output));
            QVERIFY2(messages.first().contains(QStringLiteral("nothing of your progress is kept")), qPrintable(output));
            QVERIFY2(progressMessages.isEmpty(), qPrintable(output));
        }
    }
    if (status == 0) {
        // The child prints its window list followed by a newline, so the whole list is matched.
        QVERIFY2(output.contains(QStringLiteral("windows: %1\n").arg(windows)), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("Your Score = ")), qPrintable(output));
    }
    switch (home) {
    case Home::Writable:
        QVERIFY(QFileInfo(ownFile).isFile());
        QVERIFY(QFileInfo(progressFile).isFile());
        break;
    case Home::UnderAFile:
    case Home::ReadOnly:
        QVERIFY(!QFile::exists(ownFile));
        QVERIFY(!QFile::exists(progressFile));
        break;
    case Home::BrokenFile: {
        QFile file(ownFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);
        break;
    }
    }
}

// From the menu: Progress, then "Practise what is due" by the keyboard. The
// window shows the kind of the latest round, and the practice that follows
// asks exactly its due cards in the game that asks them.
void TestGameFlow::progressWindowPractisesWhatIsDue()
{
    AnswerHistory &history = m_menu->roundFlow()->history();
    const QList<int> missed{30, 5, 41};
    // A FindByCapital round is kept first and a NameState round after it, so the NameState round
    // is the latest.
    QVERIFY2(keepPlayedRound(history, CardKind::FindByCapital, {9}, {}), qPrintable(history.errorString()));
    QVERIFY2(keepPlayedRound(history, CardKind::NameState, missed, {7, 8}), qPrintable(history.errorString()));
    Progress kept;
    QVERIFY(history.read(kept));
    QList<int> dueStates;
    for (const Card &card : kept.dueCards(QDateTime::currentMSecsSinceEpoch(), CardKind::NameState))
        dueStates << card.state;
    QCOMPARE(dueStates.size(), missed.size());

    AskedRound round;
    Player player(round.answeringRight());
    QString kindShown;
    player.atProgress = [&](ProgressWindow *window) {
        // Acts once, on a visible window: it reads the kind shown and presses the practise button
        // with Space.
        if (!kindShown.isEmpty() || !window->isVisible())
            return;
        kindShown = window->kindBox()->currentText();
        window->practiseButton()->setFocus();
        QTest::keyClick(window->practiseButton(), Qt::Key_Space);
    };
    // Both results windows are left to the player to read and leave.
    player.atResults = [](Form2 *) { return false; };
    // Clicked at the centre of the Progress button.
    QTest::mouseClick(m_menu->Picture8[0], Qt::LeftButton, Qt::NoModifier, m_menu->Picture8[0]->rect().center());

    QCOMPARE(kindShown, ProgressWindow::kindText(CardKind::NameState));
    QCOMPARE(player.windows, (QStringList{"ProgressWindow", "Form1", "Form2"}));
    QCOMPARE(round.asked, dueStates);
    // NameState cards are played in Pick Names, without capitals.
    QCOMPARE(round.modes, QSet<int>{PickNames});
    QCOMPARE(round.capitals, QSet<bool>{false});
    QList<PlayedGame> games;
    QVERIFY(history.readGames(games));
    QCOMPARE(games.size(), 3);
    QVERIFY(games.last().practice);
}

int main(int argc, char **argv)
{
    // The child runs are chosen before any QApplication exists, because each child creates its
    // own.
    if (argc >= 4 && qstrcmp(argv[1], "--fault-child") == 0)
        return runFaultChild(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--installed-child") == 0)
        return runInstalledChild(argc, argv);
    QApplication app(argc, argv);
    TestGameFlow test;
    // Sets the source path for the test run, as QTEST_MAIN would, since main is written out here.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gameflow.moc"
