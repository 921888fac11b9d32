#include "answerhistory.h"
#include "highscorestore.h"
#include "modalanswer.h"
#include "progressmap.h"
#include "progresswindow.h"
#include "stateareas.h"
#include "statecatalogue.h"
#include "storefixture.h"

#include <QAccessible>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QValueAxis>
#include <QLineSeries>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <unistd.h>

namespace {

const QDateTime Start(QDate(2026, 3, 2), QTime(18, 0), Qt::UTC);
const qint64 AnHourLater = Start.toMSecsSinceEpoch() + 3600 * 1000;

int stateNamed(const char *name)
{
    for (int n = 0; n < StateCount; ++n)
        if (StateCatalogue::stateName(n) == QLatin1String(name))
            return n;
    return -1;
}

// A whole game of Pick States by name, every state asked once, three seconds
// an answer, right but for the states given.
void playPickStates(AnswerHistory &history, const QList<int> &missed, Long score = 900)
{
    PlayedGame game;
    game.gameMode = PickStates;
    game.startedAt = Start;
    AnswerRecord record;
    for (int n = 0; n < StateCount; ++n) {
        const bool right = !missed.contains(n);
        record.answers.append({Integer(n), Integer(right ? n : (n + 1) % StateCount), AnswerControl::StateWindow, right,
                               float(3 * (n + 1))});
    }
    game.elapsedSeconds = 3 * StateCount;
    game.score = score;
    QVERIFY2(history.append(game, record), qPrintable(history.errorString()));
}

// Where a state shows on the map as painted, in the map widget's pixels.
QPoint onMap(const ProgressMap *map, int state)
{
    return (QPointF(StateAreas::fromAssetTree().deepestPoint(state)) * map->zoom()).toPoint();
}

// The asset tree's folders, beside the program.
constexpr const char *AssetFolders[] = {"plain", "right", "wrong", "StatesDown", "StatesUp"};

} // namespace

class TestProgressWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void threeMissesShowAsWeakest();
    void aScoreBelowNothingIsOnTheChart();
    void aNewPlayersWindowFitsTheScreen();
    void practiseAsksForExactlyTheDueCards();
    void forgetAsksFirst_data();
    void forgetAsksFirst();
    void aBrokenFileIsToldOnceAndLeftAlone();
    void aReadOnlyFileIsShownButNotForgotten();

private:
    QString historyFile() const { return QDir(m_fixture->folder()).filePath(QStringLiteral("progress.sqlite")); }

    std::unique_ptr<StoreFixture> m_fixture;
    QList<int> m_missed;
};

void TestProgressWindow::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    // The map's state areas come from the asset tree beside the program.
    for (const char *folder : AssetFolders)
        QVERIFY(QFile::link(QStringLiteral(TARVOLO_PROGRAM_FOLDER "/") + QLatin1String(folder),
                            QDir(m_fixture->folder()).filePath(QLatin1String(folder))));
    m_missed = {stateNamed("Nebraska"), stateNamed("Ohio"), stateNamed("Texas")};
}

void TestProgressWindow::cleanup()
{
    m_fixture.reset();
}

// Many wrong answers score below nothing: the score axis reaches down to it.
void TestProgressWindow::aScoreBelowNothingIsOnTheChart()
{
    {
        AnswerHistory history(historyFile());
        playPickStates(history, m_missed, -850);
    }
    ProgressWindow window(nullptr, historyFile(), AnHourLater);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *scores = qobject_cast<QValueAxis *>(window.chart()->chart()->axes(Qt::Vertical).value(0));
    QVERIFY(scores);
    QCOMPARE(scores->titleText(), QStringLiteral("Score"));
    QVERIFY2(scores->min() <= -850, qPrintable(QString::number(scores->min())));
}

// A new player's window is no larger than its explanation: it fits a small
// screen whole, its buttons on it.
void TestProgressWindow::aNewPlayersWindowFitsTheScreen()
{
    ProgressWindow window(nullptr, historyFile(), AnHourLater);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.showsProgress());
    const QSize room = window.screen()->availableGeometry().size();
    QVERIFY2(window.width() <= room.width() && window.height() <= room.height(),
             qPrintable(QStringLiteral("%1 x %2 on %3 x %4").arg(window.width()).arg(window.height())
                            .arg(room.width()).arg(room.height())));
    QVERIFY(window.rect().contains(QRect(window.forgetButton()->mapTo(&window, QPoint()), window.forgetButton()->size())));
    // Its explanation is shown whole.
    QLabel *explanation = window.explanation();
    QVERIFY(explanation->height() >= explanation->heightForWidth(explanation->width()));
}

// The painted map: the three states missed are the three reddest, and a
// state pointed at tells its card.
void TestProgressWindow::threeMissesShowAsWeakest()
{
    {
        AnswerHistory history(historyFile());
        playPickStates(history, m_missed);
    }
    ProgressWindow window(nullptr, historyFile(), AnHourLater);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.showsProgress());
    QCOMPARE(window.kind(), CardKind::FindByName); // the kind of the latest game
    QCOMPARE(window.headline()->text(), QStringLiteral("You know 45 of 48 states and 0 of 48 capitals"));
    // The whole window on the screen's free area, the map shrunk if need be.
    const QSize room = window.screen()->availableGeometry().size();
    QVERIFY2(window.width() <= room.width() && window.height() <= room.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(window.width()).arg(window.height())));

    ProgressMap *map = window.map();
    QCOMPARE(map->pictureRatio(), window.devicePixelRatio()); // the map drawn for this screen
    const QImage painted = map->grab().toImage();
    QList<std::pair<int, int>> redness; // red less green, state
    for (int n = 0; n < StateCount; ++n) {
        const QColor colour = painted.pixelColor(onMap(map, n) * painted.devicePixelRatio());
        redness.append({colour.red() - colour.green(), n});
    }
    std::sort(redness.begin(), redness.end(), std::greater<>());
    QList<int> reddest{redness[0].second, redness[1].second, redness[2].second};
    std::sort(reddest.begin(), reddest.end());
    QList<int> missed = m_missed;
    std::sort(missed.begin(), missed.end());
    QCOMPARE(reddest, missed);
    QVERIFY2(redness[2].first > 100 && redness[3].first < 0, "the misses red, the rest green");

    const int nebraska = stateNamed("Nebraska");
    QTest::mouseMove(map, onMap(map, nebraska));
    QTRY_COMPARE(map->accessibleDescription(),
                 QStringLiteral("Nebraska: missed last time, last seen today, 0 of 1 right"));
    QCOMPARE(window.stateLine()->text(), map->accessibleDescription());
    QAccessibleInterface *told = QAccessible::queryAccessibleInterface(map);
    QVERIFY(told && told->state().focusable);
    QCOMPARE(told->text(QAccessible::Description), map->accessibleDescription());

    // The chart: the game's score, and a high-score list with room for any score.
    QChart *chart = window.chart()->chart();
    QList<QPointF> scores, toBeat;
    for (QAbstractSeries *series : chart->series()) {
        auto *line = qobject_cast<QLineSeries *>(series);
        QVERIFY(line);
        if (line->name() == QStringLiteral("Score"))
            scores = line->points();
        else if (line->name() == QStringLiteral("Any score enters"))
            toBeat = line->points();
    }
    QCOMPARE(scores, (QList<QPointF>{{double(Start.toMSecsSinceEpoch()), 900}}));
    QCOMPARE(toBeat.size(), 2);
    QCOMPARE(toBeat.first().y(), 0.0);
    // No game of Pick Names yet: an empty chart around today.
    window.kindBox()->setCurrentIndex(int(CardKind::NameState));
    QCOMPARE(window.chart()->accessibleDescription(), QStringLiteral("No Pick Names game played yet"));
    auto *days = qobject_cast<QDateTimeAxis *>(window.chart()->chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(days);
    QVERIFY(days->min().toMSecsSinceEpoch() < AnHourLater && AnHourLater < days->max().toMSecsSinceEpoch());

    // The capitals were never asked: every state is new.
    window.kindBox()->setCurrentIndex(int(CardKind::FindByCapital));
    QCOMPARE(map->accessibleDescription(), QStringLiteral("Lincoln, Nebraska: not asked yet"));
    QCOMPARE(map->stateColour(nebraska), ProgressMap::UnaskedColour);
    QVERIFY(!window.practiseButton()->isEnabled());
    QVERIFY(!window.practiseReason()->text().isEmpty());
}

// By the keyboard alone: the arrows walk the map, and the button hands on the
// due cards of the kind shown and closes the window.
void TestProgressWindow::practiseAsksForExactlyTheDueCards()
{
    {
        AnswerHistory history(historyFile());
        playPickStates(history, m_missed);
    }
    ProgressWindow window(nullptr, historyFile(), AnHourLater);
    QSignalSpy asked(&window, &ProgressWindow::practiseRequested);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.map()->setFocus();
    const QString first = window.map()->accessibleDescription();
    QVERIFY2(first.contains(QStringLiteral("missed last time")), qPrintable(first)); // the keys start at a state due
    QTest::keyClick(window.map(), Qt::Key_Right);
    QVERIFY(window.map()->accessibleDescription() != first);
    QVERIFY(window.map()->accessibleDescription().contains(QStringLiteral("right")));

    QVERIFY(window.practiseButton()->isEnabled());
    window.practiseButton()->setFocus();
    QTest::keyClick(window.practiseButton(), Qt::Key_Space);
    QCOMPARE(asked.size(), 1);
    QList<Card> cards = asked.first().first().value<QList<Card>>();
    QList<int> states;
    for (const Card &card : cards) {
        QCOMPARE(card.kind, CardKind::FindByName);
        states << card.state;
    }
    std::sort(states.begin(), states.end());
    QList<int> missed = m_missed;
    std::sort(missed.begin(), missed.end());
    QCOMPARE(states, missed);
    QVERIFY(!window.isVisible());
}

void TestProgressWindow::forgetAsksFirst_data()
{
    QTest::addColumn<Qt::Key>("answer");
    QTest::addColumn<bool>("forgotten");
    QTest::newRow("Enter is Yes") << Qt::Key_Return << true;
    QTest::newRow("Escape is No") << Qt::Key_Escape << false;
}

void TestProgressWindow::forgetAsksFirst()
{
    QFETCH(Qt::Key, answer);
    QFETCH(bool, forgotten);
    {
        AnswerHistory history(historyFile());
        playPickStates(history, m_missed);
    }
    ProgressWindow window(nullptr, historyFile(), AnHourLater);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool asked = false;
    answerModal<QMessageBox>([&](QMessageBox *box) {
        asked = box->text().contains(QStringLiteral("Forget"));
        QTest::keyClick(box, answer);
    });
    QTest::mouseClick(window.forgetButton(), Qt::LeftButton);
    QVERIFY(asked);
    QCOMPARE(window.showsProgress(), !forgotten);
    QCOMPARE(window.explanation()->isVisible(), forgotten);
    QCOMPARE(window.forgetButton()->isEnabled(), !forgotten);

    Progress kept;
    QList<PlayedGame> games;
    AnswerHistory history(historyFile());
    QVERIFY(history.read(kept) && history.readGames(games));
    QCOMPARE(kept.isEmpty(), forgotten);
    QCOMPARE(games.isEmpty(), forgotten);
    QVERIFY(m_fixture->takeNotices().isEmpty());
}

void TestProgressWindow::aBrokenFileIsToldOnceAndLeftAlone()
{
    QFile broken(historyFile());
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray("not a database at all, just words\n").repeated(100));
    broken.close();
    const QByteArray before = m_fixture->fileBytes(historyFile());
    {
        ProgressWindow window(nullptr, historyFile(), AnHourLater);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList notices;
        QTRY_VERIFY(!(notices += m_fixture->takeNotices()).isEmpty());
        QTest::qWait(20);
        notices += m_fixture->takeNotices();
        QCOMPARE(notices, QStringList{window.errorString()});
        QVERIFY(window.errorString().contains(historyFile()));
        QVERIFY(!window.showsProgress());
        QVERIFY(window.explanation()->isVisible());
        QVERIFY(!window.forgetButton()->isEnabled());
        QVERIFY(!window.practiseButton()->isEnabled());
        window.kindBox()->setCurrentIndex(2);
        QTest::qWait(20);
    }
    QVERIFY(m_fixture->takeNotices().isEmpty());
    QCOMPARE(m_fixture->fileBytes(historyFile()), before);
}

// Yes to Forget over a file that may not be written: one message, the
// progress still shown, the file as it was.
void TestProgressWindow::aReadOnlyFileIsShownButNotForgotten()
{
    QTemporaryDir historyFolder;
    const QString file = QDir(historyFolder.path()).filePath(QStringLiteral("progress.sqlite"));
    {
        AnswerHistory history(file);
        playPickStates(history, m_missed);
    }
    const QByteArray before = m_fixture->fileBytes(file);
    // The high-score file stays usable for whoever the test runs as.
    HighScoreStore::createIfMissing(m_fixture->databaseFile());
    QFile::setPermissions(m_fixture->databaseFile(), QFileDevice::Permissions(0x6666));
    QFile::setPermissions(m_fixture->folder(), QFileDevice::Permissions(0x7777));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QFileDevice::Permissions readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(historyFolder.path(), readOnlyFolder);
    // Permissions do not bind the superuser: the window runs as nobody, who
    // may not read the build folder (a clone only root can read), so the
    // asset tree it reads is copied in first.
    const bool superuser = geteuid() == 0;
    if (superuser) {
        for (const char *folder : AssetFolders) {
            const QString copy = QDir(m_fixture->folder()).filePath(QLatin1String(folder));
            const QDir source(QStringLiteral(TARVOLO_PROGRAM_FOLDER "/") + QLatin1String(folder));
            QVERIFY(QFile::remove(copy) && QDir().mkpath(copy));
            for (const QString &name : source.entryList(QDir::Files))
                QVERIFY(QFile::copy(source.filePath(name), QDir(copy).filePath(name)));
        }
        QVERIFY(seteuid(65534) == 0);
    }
    bool shown = false, stillShown = false;
    QString error;
    {
        ProgressWindow window(nullptr, file, AnHourLater);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        shown = window.showsProgress();
        answerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        QTest::mouseClick(window.forgetButton(), Qt::LeftButton);
        stillShown = window.showsProgress();
        error = window.errorString();
    }
    if (superuser)
        QVERIFY(seteuid(0) == 0);
    QFile::setPermissions(historyFolder.path(), readOnlyFolder | QFile::WriteOwner);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    QVERIFY(shown);
    QVERIFY(stillShown);
    QVERIFY2(error.contains(file), qPrintable(error));
    const QStringList notices = m_fixture->takeNotices();
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().contains(file), qPrintable(notices.first()));
    QCOMPARE(m_fixture->fileBytes(file), before);
}

QTEST_MAIN(TestProgressWindow)
#include "test_progresswindow.moc"
