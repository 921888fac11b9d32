// The class's high-score lists on a real PostgreSQL server: a throwaway
// cluster made for this test program, with the teacher's script run in it.
#include "form2b.h"
#include "highscores.h"
#include "highscorestore.h"
#include "modalanswer.h"
#include "postgresscorebackend.h"
#include "scorecell.h"
#include "scoreserver.h"
#include "settingsstore.h"
#include "storecases.h"
#include "storefixture.h"
#include "testcluster.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <limits>
#include <optional>

using namespace HighScoreStore;

namespace {

QStringList newRows(const QList<ScoreRow> &rows)
{
    QStringList result;
    for (const ScoreRow &row : rows)
        if (row.isNew)
            result << row.name;
    return result;
}

void setServer(const QString &setting)
{
    SettingsStore::write(QStringLiteral("VIRadozi"), QStringLiteral("Scores"), QStringLiteral("server"), setting);
}

class ServerTarget : public StoreTarget
{
public:
    explicit ServerTarget(const TestCluster &cluster) : m_cluster(cluster) {}
    QString storedName(const QString &typed) const override { return PostgresScoreBackend::storedName(typed); }
    int tableCount() const override
    {
        return m_cluster
            .adminSql(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename IN "
                                     "('pickstates', 'pickall', 'picknames')"))
            .value_or(QString())
            .toInt();
    }

private:
    const TestCluster &m_cluster;
};

// Watches the event loop while the store waits for the server: a timer that
// must keep firing, and whether the waiting window was on the screen.
class LoopWatch
{
public:
    LoopWatch()
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++m_ticks;
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == "ServerWaitWindow" && window->isVisible())
                    m_waitingWindowText = window->accessibleName();
        });
        m_timer.start();
        m_clock.start();
    }
    int ticks() const { return m_ticks; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    QString waitingWindowText() const { return m_waitingWindowText; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_ticks = 0;
    QString m_waitingWindowText;
};

// A row of the Pick States list as readScoreList gives it: "name score".
QStringList nameAndScore(const QList<ScoreRow> &rows)
{
    QStringList result;
    for (const ScoreRow &row : rows)
        result << row.name + ' ' + row.score;
    return result;
}

} // namespace

class TestServerStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestCluster> m_cluster;
    std::unique_ptr<StoreFixture> m_fixture;
    QWidget m_menu;

    // The rows of a list as the server holds them, read as its superuser: "name score" lines.
    QString serverRows(const QString &table)
    {
        return m_cluster->adminSql(QStringLiteral("SELECT name || ' ' || score FROM %1 ORDER BY score DESC, id").arg(table))
            .value_or(QStringLiteral("(unreadable)"));
    }

    // How the player's messages name the test server.
    QString serverName() const
    {
        return QStringLiteral("host \"%1\", database \"tarvolo\"").arg(m_cluster->socketFolder());
    }

    bool localFileExists() const { return QFile::exists(m_fixture->databaseFile()); }

    // Everything the player was told must name the server and never a password.
    QString onlyNotice()
    {
        const QStringList notices = m_fixture->takeNotices();
        if (notices.size() != 1)
            return QStringLiteral("%1 notices: %2").arg(notices.size()).arg(notices.join(" | "));
        return notices.first();
    }

    // What the teacher's script makes in a database, as text to compare:
    // tables, columns' and tables' rights, constraints, triggers, functions
    // with their owners and rights, the database's and the schema's rights,
    // the class's roles with their groups, and each list's next key.
    QString scriptState(const QString &database = QStringLiteral("tarvolo"))
    {
        return m_cluster
            ->adminSql(QStringLiteral(
                           "SELECT string_agg(x, E'\\n' ORDER BY x) FROM ("
                           " SELECT 'table ' || relname || ' ' || relowner::regrole || ' ' || coalesce(relacl::text, '')"
                           "   FROM pg_class WHERE relnamespace = 'public'::regnamespace"
                           " UNION ALL SELECT 'column ' || attrelid::regclass || '.' || attname || ' ' || attacl::text"
                           "   FROM pg_attribute WHERE attacl IS NOT NULL"
                           "   AND attrelid IN (SELECT oid FROM pg_class WHERE relnamespace = 'public'::regnamespace)"
                           " UNION ALL SELECT 'constraint ' || conrelid::regclass || ' ' || conname || ' ' || pg_get_constraintdef(oid)"
                           "   FROM pg_constraint WHERE connamespace = 'public'::regnamespace"
                           " UNION ALL SELECT 'trigger ' || tgrelid::regclass || ' ' || pg_get_triggerdef(oid)"
                           "   FROM pg_trigger WHERE NOT tgisinternal"
                           " UNION ALL SELECT 'function ' || proname || ' ' || proowner::regrole || ' ' || coalesce(proacl::text, '')"
                           "   || ' ' || md5(pg_get_functiondef(oid)) FROM pg_proc WHERE pronamespace = 'public'::regnamespace"
                           " UNION ALL SELECT 'database ' || datacl::text FROM pg_database WHERE datname = current_database()"
                           " UNION ALL SELECT 'schema ' || coalesce(nspacl::text, '') FROM pg_namespace WHERE nspname = 'public'"
                           " UNION ALL SELECT 'role ' || r.rolname || ' ' || r.rolcanlogin || ' '"
                           "   || coalesce((SELECT string_agg(roleid::regrole::text, ',' ORDER BY roleid::regrole::text)"
                           "                FROM pg_auth_members WHERE member = r.oid), '')"
                           "   FROM pg_roles r WHERE r.rolname LIKE '%_pupil' OR r.rolname LIKE '%_teacher' OR r.rolname LIKE '%_lists'"
                           " UNION ALL SELECT 'sequence ' || sequencename || ' ' || coalesce(last_value, 0) FROM pg_sequences"
                           ") s(x)"),
                       database)
            .value_or(QStringLiteral("(unreadable)"));
    }

    // Runs statements as a login role with psql; what psql wrote to its error output.
    QString asLogin(const QString &user, const QString &database, const QString &statements)
    {
        std::unique_ptr<QProcess> psql = m_cluster->startPsql(user, database);
        psql->write(statements.toUtf8());
        psql->closeWriteChannel();
        psql->waitForFinished(30000);
        return QString::fromUtf8(psql->readAllStandardError());
    }

private slots:
    void initTestCase()
    {
        m_cluster = std::make_unique<TestCluster>();
        QVERIFY2(m_cluster->error().isEmpty(), qPrintable(m_cluster->error()));
        qputenv("PGPASSFILE", QFile::encodeName(m_cluster->passwordFile()));
    }
    void cleanupTestCase() { m_cluster.reset(); }

    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_cluster->adminSql("DELETE FROM pickstates; DELETE FROM pickall; DELETE FROM picknames"));
        setServer(m_cluster->connection("teacher"));
        retryServer();
    }
    void cleanup()
    {
        m_cluster->adminSql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'psql-by-hand'");
        m_cluster->adminSql("ALTER ROLE pupil RESET ALL");
        qputenv("PGPASSFILE", QFile::encodeName(m_cluster->passwordFile()));
        m_cluster->start(); // again, should a test have stopped it and failed before starting it
        m_fixture.reset();
    }

    // The same behaviour as the local file, on the server, with nothing told
    // to the player and nothing written locally.
    void storeCases_data() { addStoreCaseRows(); }
    void storeCases()
    {
        QFETCH(QString, storeCase);
        runStoreCase(storeCase, ServerTarget(*m_cluster));
        QCOMPARE(m_fixture->takeNotices(), QStringList());
        QVERIFY(!localFileExists());
    }

    void serverCannotHoldNulAndKeepsItAsReplacementCharacter()
    {
        const QString typed = QStringLiteral("a") + QChar(0) + QStringLiteral("b\u0001");
        addScore(PickStates, typed, 5, "00:01:00");
        QCOMPARE(readScoreList(PickStates).first().name, QStringLiteral("a\uFFFDb\u0001"));
    }

    void serverKeepsTheBest17AsRowsAreAdded()
    {
        setServer(m_cluster->connection("pupil"));
        for (int i = 0; i < 20; ++i)
            addScore(PickNames, QStringLiteral("p%1").arg(i), 10 * (i % 10), "00:01:00");
        // No reading in between: the server itself trimmed the list.
        QCOMPARE(m_cluster->adminSql("SELECT count(*) FROM picknames"), QString("17"));
        // 90, 90, 80, 80, ... : among equal scores the older row stays first.
        QCOMPARE(names(readScoreList(PickNames)).mid(0, 4), (QStringList{"p9", "p19", "p8", "p18"}));
        QCOMPARE(m_fixture->takeNotices(), QStringList());
    }

    void twentyConcurrentAddersLeaveExactlyTheBest17()
    {
        setServer(m_cluster->connection("pupil"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", m_fixture->settingsFolder());
        std::vector<std::unique_ptr<QProcess>> adders;
        for (int p = 0; p < 20; ++p) {
            auto adder = std::make_unique<QProcess>();
            adder->setProcessEnvironment(environment);
            adder->start(TARVOLO_SCORE_HELPER, {"add-random", m_fixture->folder(), "25", QString::number(1000 + p)});
            adders.push_back(std::move(adder));
        }
        struct Added
        {
            qint64 key;
            int score;
            QString name;
        };
        std::vector<Added> added;
        for (auto &adder : adders) {
            QVERIFY(adder->waitForFinished(120000));
            QVERIFY2(adder->exitStatus() == QProcess::NormalExit && adder->exitCode() == 0,
                     adder->readAllStandardError().constData());
            const QList<QByteArray> lines = adder->readAllStandardOutput().trimmed().split('\n');
            QCOMPARE(lines.size(), 25); // every add answered
            for (const QByteArray &line : lines) {
                const QList<QByteArray> fields = line.split(' ');
                QCOMPARE(fields.size(), 3);
                added.push_back({fields[0].toLongLong(), fields[1].toInt(), QString::fromUtf8(fields[2])});
            }
        }
        QCOMPARE(added.size(), size_t(500));
        std::sort(added.begin(), added.end(), [](const Added &a, const Added &b) {
            return a.score != b.score ? a.score > b.score : a.key < b.key;
        });
        QStringList best;
        for (int i = 0; i < 17; ++i)
            best << added[i].name;
        QCOMPARE(m_cluster->adminSql("SELECT count(*) FROM pickstates"), QString("17"));
        QCOMPARE(names(readScoreList(PickStates)), best);
        QVERIFY(!localFileExists());
    }

    // Two copies of the game on one list: each blinks the row it added itself.
    void eachCopyMarksItsOwnRowNew()
    {
        setServer(m_cluster->connection("pupil"));
        markScoresOld(PickStates);
        addScore(PickStates, "here", 300, "00:01:00");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", m_fixture->settingsFolder());
        QProcess other;
        other.setProcessEnvironment(environment);
        other.start(TARVOLO_SCORE_HELPER, {"add-and-read", m_fixture->folder(), "there", "500"});
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.exitCode(), 0);
        QCOMPARE(other.readAllStandardOutput().trimmed(), QByteArray("there"));
        const QList<ScoreRow> rows = readScoreList(PickStates);
        QCOMPARE(names(rows), (QStringList{"there", "here"}));
        QCOMPARE(newRows(rows), QStringList{"here"});
        // The other copy's next game did not clear this copy's mark; this copy's next game does.
        markScoresOld(PickStates);
        QCOMPARE(newRows(readScoreList(PickStates)), QStringList());
    }

    void clusterStoppedBeforeAGame()
    {
        setServer(m_cluster->connection("pupil"));
        QVERIFY(m_cluster->stop());
        markScoresOld(FindAllStates);
        const QString notice = onlyNotice();
        QVERIFY2(notice.contains(serverName()) && notice.contains(".s.PGSQL.")
                     && notice.contains("kept in this computer's own high-score list"),
                 qPrintable(notice));
        // The game goes on against the local list, without telling again.
        QCOMPARE(countScoresAtLeast(FindAllStates, 0), 0);
        addScore(FindAllStates, "offline", 700, "01:00:00");
        const QList<ScoreRow> shown = readScoreList(FindAllStates);
        QCOMPARE(names(shown), QStringList{"offline"});
        QCOMPARE(newRows(shown), QStringList{"offline"});
        QCOMPARE(m_fixture->takeNotices(), QStringList());
        // The next game finds the server again; the local row stays where it was.
        QVERIFY(m_cluster->start());
        markScoresOld(FindAllStates);
        QCOMPARE(m_fixture->takeNotices(), QStringList());
        QVERIFY(readScoreList(FindAllStates).isEmpty());
        setServer(QString());
        QCOMPARE(names(readScoreList(FindAllStates)), QStringList{"offline"});
    }

    // Through the real windows: the message box comes first, then the name
    // entry, and the high-score window blinks the row kept locally.
    void clusterStoppedDuringAGame()
    {
        setServer(m_cluster->connection("pupil"));
        addScore(PickNames, "earlier", 100, "02:00:00");
        markScoresOld(PickNames); // the game begins with the server up
        QCOMPARE(m_fixture->takeNotices(), QStringList());
        QVERIFY(m_cluster->stop());

        setNoticeHandler({}); // the player's own message box
        game().gameMode = PickNames;
        game().showScoresOnly = 0;
        game().score = 1234;
        game().timeText = "01:02:03";
        QString told;
        answerModal<QMessageBox>([&told](QMessageBox *box) {
            told = box->text();
            answerModal<Form2b>([](Form2b *entry) {
                QTest::keyClicks(entry->text1(), "Pupil");
                QTest::keyClick(entry->text1(), Qt::Key_Return);
            });
            box->accept();
        });
        {
            HighScores window(&m_menu);
            QVERIFY2(told.contains("database \"tarvolo\"") && told.contains("Your score is kept in this computer's own"),
                     qPrintable(told));
            QCOMPARE(window.label1(0)->cellText(), QStringLiteral("Pupil"));
            QCOMPARE(game().newScoreRow, Integer(0));
            QVERIFY(window.timer3()->isActive());
        }
        QVERIFY(m_cluster->start());
        // Nothing lost: the score is in the local list, the server's list is as it was.
        QCOMPARE(serverRows("picknames"), QStringLiteral("earlier 100"));
        setServer(QString());
        QCOMPARE(names(readScoreList(PickNames)), QStringList{"Pupil"});
    }

    // What one pupil can do from psql, on their own login or another, while
    // this copy plays a game of Pick States: it never waits longer than the
    // time limit, its window keeps going meanwhile, and a score it is told
    // was kept is kept.
    void hostilePupil_data()
    {
        QTest::addColumn<QString>("hostile");       // what the pupil runs in psql and leaves open
        QTest::addColumn<bool>("holdsAddersLock"); // the pupil's statement holds the list's adders' lock
        QTest::addColumn<QString>("pupilsError");  // what the server tells the pupil, if anything
        QTest::addColumn<int>("otherAdders");      // other copies adding at the same time, 10 rows each
        QTest::addColumn<QString>("notice");       // what this copy's player is told ("" nothing)
        QTest::addColumn<QStringList>("serverTop");
        QTest::addColumn<QStringList>("localList");

        const QString kept = "did not answer within 5 seconds.\n\nYour score is kept in this computer's own";
        QTest::newRow("lock held")
            << "BEGIN; SELECT pg_advisory_xact_lock('pickstates'::regclass::oid::bigint);" << true << "" << 0 << kept
            << QStringList{"early 100"} << QStringList{"Ann 500"};
        QTest::newRow("open insert")
            << "BEGIN; INSERT INTO pickstates (name, time, score) VALUES ('hog', '00:00:01', 900);" << true << ""
            << 0 << kept << QStringList{"early 100"} << QStringList{"Ann 500"};
        QTest::newRow("huge insert")
            << "INSERT INTO pickstates (name, time, score) SELECT 'flood', '00:00:01', g % 1000 "
               "FROM generate_series(1, 500000000) g WHERE g % 250000000 = 0;"
            << true << "" << 0 << kept << QStringList{"early 100"} << QStringList{"Ann 500"};
        QTest::newRow("forged key")
            << "INSERT INTO pickstates (id, name, time, score) OVERRIDING SYSTEM VALUE "
               "VALUES (9000000000, 'forged', '00:00:01', 500), (1, 'tie', '00:00:01', 500);"
            << false << "permission denied for table pickstates" << 0 << ""
            << QStringList{"Ann 500", "early 100"} << QStringList{};
        QTest::newRow("huge name")
            << "INSERT INTO pickstates (name, time, score) VALUES (repeat('N', 20000000), '00:00:01', 999);"
            << false << "name_and_time_length" << 0 << "" << QStringList{"Ann 500", "early 100"} << QStringList{};
        QTest::newRow("role isolation changed")
            << "ALTER ROLE pupil SET default_transaction_isolation = 'repeatable read';" << false << "" << 4 << ""
            << QStringList{"Ann 500"} << QStringList{};
        QTest::newRow("role statement timeout changed")
            << "ALTER ROLE pupil SET statement_timeout = '1ms'; ALTER ROLE pupil SET lock_timeout = '1ms';" << false
            << "" << 4 << "" << QStringList{"Ann 500"} << QStringList{};
        QTest::newRow("role time limits removed, lock held")
            << "ALTER ROLE pupil SET statement_timeout = 0; ALTER ROLE pupil SET lock_timeout = 0; "
               "BEGIN; SELECT pg_advisory_xact_lock('pickstates'::regclass::oid::bigint);"
            << true << "" << 0 << kept << QStringList{"early 100"} << QStringList{"Ann 500"};
    }
    void hostilePupil()
    {
        QFETCH(QString, hostile);
        QFETCH(bool, holdsAddersLock);
        QFETCH(QString, pupilsError);
        QFETCH(int, otherAdders);
        QFETCH(QString, notice);
        QFETCH(QStringList, serverTop);
        QFETCH(QStringList, localList);

        setServer(m_cluster->connection("pupil"));
        addScore(PickStates, "early", 100, "00:09:00");
        // The pupil is on the copy's own login: any classmate could be.
        std::unique_ptr<QProcess> pupil = m_cluster->startPsql("pupil");
        pupil->write((hostile + "\n\\echo done\n").toUtf8());
        QString pupilSaw;
        if (holdsAddersLock) {
            const QString lockHeld = "SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a USING (pid) "
                                     "WHERE a.application_name = 'psql-by-hand' AND l.locktype = 'advisory' AND l.granted";
            QTRY_COMPARE_WITH_TIMEOUT(m_cluster->adminSql(lockHeld).value_or(""), QString("1"), 20000);
        } else {
            QByteArray output;
            while (!output.contains("done") && pupil->waitForReadyRead(20000))
                output += pupil->readAllStandardOutput();
            QVERIFY(output.contains("done"));
            pupilSaw = QString::fromUtf8(pupil->readAllStandardError());
            QVERIFY2(pupilSaw.contains(pupilsError), qPrintable(pupilSaw));
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", m_fixture->settingsFolder());
        std::vector<std::unique_ptr<QProcess>> adders;
        for (int p = 0; p < otherAdders; ++p) {
            auto adder = std::make_unique<QProcess>();
            adder->setProcessEnvironment(environment);
            adder->start(TARVOLO_SCORE_HELPER, {"add-random", m_fixture->folder(), "10", QString::number(2000 + p)});
            adders.push_back(std::move(adder));
        }

        // A game of this copy, as the windows run it.
        m_fixture->takeNotices();
        LoopWatch watch;
        markScoresOld(PickStates);
        const bool qualifies = countScoresAtLeast(PickStates, 500) < ListLength;
        addScore(PickStates, "Ann", 500, "00:05:00");
        const QList<ScoreRow> shown = readScoreList(PickStates);
        const qint64 waited = watch.elapsedMs();

        QVERIFY(qualifies);
        QVERIFY2(waited < 5800, qPrintable(QString::number(waited)));
        const QStringList notices = m_fixture->takeNotices();
        if (notice.isEmpty()) {
            QCOMPARE(notices, QStringList());
        } else {
            QCOMPARE(notices.size(), 1);
            QVERIFY2(notices.first().contains(notice) && notices.first().contains(serverName()),
                     qPrintable(notices.first()));
            // Waiting, the window went on: the timer fired all along and the waiting window showed.
            QVERIFY2(waited > 3000 && watch.ticks() >= 20, qPrintable(QString::number(watch.ticks())));
            QVERIFY2(watch.waitingWindowText().contains("Waiting for the class's high-score server"),
                     qPrintable(watch.waitingWindowText()));
        }
        QCOMPARE(newRows(shown), QStringList{"Ann"});

        for (auto &adder : adders) {
            QVERIFY(adder->waitForFinished(120000));
            QVERIFY2(adder->exitCode() == 0, adder->readAllStandardError().constData()); // no fault
        }
        pupil->closeWriteChannel();
        m_cluster->adminSql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'psql-by-hand'");
        pupil->waitForFinished(20000);

        const QStringList onServer = serverRows("pickstates").split('\n', Qt::SkipEmptyParts);
        QCOMPARE(onServer.mid(0, serverTop.size()), serverTop);
        QCOMPARE(onServer.size(), otherAdders ? 17 : serverTop.size());
        setServer(QString());
        QCOMPARE(nameAndScore(readScoreList(PickStates)), localList);
    }

    // Through the windows, with a pupil holding the list's lock: Return in
    // the name entry leads to the list within the time limit, the window's
    // timers keep firing, and the score is kept locally and blinks there.
    void lockHeldThroughTheWindows()
    {
        setServer(m_cluster->connection("pupil"));
        markScoresOld(PickNames);
        std::unique_ptr<QProcess> pupil = m_cluster->startPsql("pupil");
        pupil->write("BEGIN; SELECT pg_advisory_xact_lock('picknames'::regclass::oid::bigint);\n");
        const QString lockHeld = "SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a USING (pid) "
                                 "WHERE a.application_name = 'psql-by-hand' AND l.locktype = 'advisory' AND l.granted";
        QTRY_COMPARE_WITH_TIMEOUT(m_cluster->adminSql(lockHeld).value_or(""), QString("1"), 20000);

        game().gameMode = PickNames;
        game().showScoresOnly = 0;
        game().score = 4321;
        game().timeText = "00:43:21";
        std::optional<LoopWatch> watch;
        answerModal<Form2b>([&watch](Form2b *entry) {
            QTest::keyClicks(entry->text1(), "Ann");
            watch.emplace();
            QTest::keyClick(entry->text1(), Qt::Key_Return);
        });
        HighScores window(&m_menu);
        QVERIFY(watch.has_value());
        const qint64 waited = watch->elapsedMs();
        QVERIFY2(waited > 3000 && waited < 5800, qPrintable(QString::number(waited)));
        QVERIFY2(watch->ticks() >= 20, qPrintable(QString::number(watch->ticks())));
        QVERIFY(watch->waitingWindowText().contains(serverName()));
        const QString notice = onlyNotice();
        QVERIFY2(notice.contains("did not answer within 5 seconds") && notice.contains("Your score is kept in"),
                 qPrintable(notice));
        QCOMPARE(window.label1(0)->cellText(), QStringLiteral("Ann"));
        QCOMPARE(game().newScoreRow, Integer(0));
        QVERIFY(window.timer3()->isActive());
        pupil->closeWriteChannel();
        pupil->waitForFinished(20000);
        QCOMPARE(serverRows("picknames"), QString());
    }

    // Several silent hosts in one setting: the whole attempt ends within the time limit.
    void silentHostsGiveUpWithinTheTimeLimit()
    {
        // Listening sockets that never answer: a connection is made, the server's greeting never comes.
        std::vector<int> sockets;
        QStringList hosts, ports;
        for (int i = 0; i < 4; ++i) {
            const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof address;
            QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
            QVERIFY(::listen(listener, 8) == 0);
            QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0);
            sockets.push_back(listener);
            hosts << "127.0.0.1";
            ports << QString::number(ntohs(address.sin_port));
        }
        setServer(QStringLiteral("host=%1 port=%2 dbname=tarvolo user=pupil").arg(hosts.join(','), ports.join(',')));
        LoopWatch watch;
        const QList<ScoreRow> rows = readScoreList(PickStates);
        const qint64 waited = watch.elapsedMs();
        for (int listener : sockets)
            ::close(listener);
        QVERIFY(rows.isEmpty());
        QVERIFY2(waited >= 4500 && waited < 5800, qPrintable(QString::number(waited)));
        QVERIFY2(watch.ticks() >= 20, qPrintable(QString::number(watch.ticks())));
        const QString notice = onlyNotice();
        QVERIFY2(notice.contains("did not answer within 5 seconds") && notice.contains("shown instead"),
                 qPrintable(notice));
    }

    // A silent first host, then the class's server: the time limit is
    // shared between the hosts, so the second is reached in time.
    void silentFirstHostLeavesTimeForTheNext()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        QVERIFY(::listen(listener, 8) == 0);
        QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0);
        const QString port = m_cluster->connection("pupil").section("port=", 1).section(' ', 0, 0);
        setServer(QStringLiteral("host=127.0.0.1,%1 port=%2,%3 dbname=tarvolo user=pupil")
                      .arg(m_cluster->socketFolder())
                      .arg(ntohs(address.sin_port))
                      .arg(port));
        LoopWatch watch;
        addScore(PickStates, "second", 222, "00:02:22");
        const qint64 waited = watch.elapsedMs();
        ::close(listener);
        QVERIFY2(waited >= 1500 && waited < 4500, qPrintable(QString::number(waited)));
        QCOMPARE(m_fixture->takeNotices(), QStringList());
        QCOMPARE(serverRows("pickstates"), QStringLiteral("second 222"));
    }

    // However long a cell the server holds (a list made before names had a
    // bound), the copy reads only its first characters.
    void longCellsAreReadCutShort()
    {
        QVERIFY(m_cluster->adminSql("ALTER TABLE pickall DROP CONSTRAINT name_and_time_length; "
                                    "INSERT INTO pickall (name, time, score) VALUES (repeat('N', 3000000), repeat('T', 3000000), 7)"));
        const QList<ScoreRow> rows = readScoreList(FindAllStates);
        QVERIFY(m_cluster->adminSql("DELETE FROM pickall; ALTER TABLE pickall ADD CONSTRAINT name_and_time_length "
                                    "CHECK (char_length(name) <= 100 AND char_length(time) <= 100) NOT VALID"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().name, QString(LongestCell, 'N'));
        QCOMPARE(rows.first().time, QString(LongestCell, 'T'));
    }

    // Two copies on one list: Ann's copy plays, then Bob's scores higher.
    // Each time Ann's list comes round again, her copy blinks her row, now
    // the second, and only that.
    void twoCopiesEachBlinkTheirOwnRow()
    {
        setServer(m_cluster->connection("pupil"));
        markScoresOld(PickStates);
        game().gameMode = PickStates;
        game().showScoresOnly = 0;
        game().score = 300;
        game().timeText = "00:03:00";
        answerModal<Form2b>([](Form2b *entry) {
            QTest::keyClicks(entry->text1(), "Ann");
            QTest::keyClick(entry->text1(), Qt::Key_Return);
        });
        HighScores window(&m_menu);
        QCOMPARE(game().newScoreRow, Integer(0));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", m_fixture->settingsFolder());
        QProcess bob;
        bob.setProcessEnvironment(environment);
        bob.start(TARVOLO_SCORE_HELPER, {"add-and-read", m_fixture->folder(), "Bob", "500"});
        QVERIFY(bob.waitForFinished(60000));
        QCOMPARE(bob.readAllStandardOutput().trimmed(), QByteArray("Bob"));

        // Three changes of list bring Pick States round again.
        for (int change = 0; change < 3; ++change) {
            window.timer1Tick();
            for (int tick = 0; tick < 22; ++tick)
                window.timer2Tick();
        }
        QCOMPARE(window.shownList(), PickStates);
        QCOMPARE(window.label1(0)->cellText(), QStringLiteral("Bob"));
        QCOMPARE(window.label1(1)->cellText(), QStringLiteral("Ann"));
        QCOMPARE(game().newScoreRow, Integer(1));
        const QColor white = window.label1(0)->palette().color(QPalette::WindowText);
        window.timer3Tick();
        QVERIFY(window.label1(1)->palette().color(QPalette::WindowText) != white);
        QCOMPARE(window.label1(0)->palette().color(QPalette::WindowText), white);
        QCOMPARE(m_fixture->takeNotices(), QStringList());
    }

    // The server fails between counting (its list has room) and adding; the
    // local list that stands in holds 17 better rows: the player is told the
    // score is not kept, and the local list stays as it was.
    void lostScoreAgainstAFullLocalList()
    {
        setServer(QString());
        for (int i = 0; i < 17; ++i)
            addScore(PickNames, QStringLiteral("local%1").arg(i), 1000 + i, "00:01:00");
        setServer(m_cluster->connection("pupil"));
        markScoresOld(PickNames);
        game().gameMode = PickNames;
        game().showScoresOnly = 0;
        game().score = 200;
        game().timeText = "00:02:00";
        answerModal<Form2b>([this](Form2b *entry) {
            QVERIFY(m_cluster->stop()); // while the player types the name
            QTest::keyClicks(entry->text1(), "Pupil");
            QTest::keyClick(entry->text1(), Qt::Key_Return);
        });
        {
            HighScores window(&m_menu);
            QCOMPARE(window.label1(0)->cellText(), QStringLiteral("local16"));
            QCOMPARE(game().newScoreRow, NoScoreRow);
        }
        const QString notice = onlyNotice();
        QVERIFY2(notice.contains("Your score is not kept") && notice.contains("already holds 17 scores at least as good")
                     && !notice.contains("is kept in"),
                 qPrintable(notice));
        QVERIFY(m_cluster->start());
        QCOMPARE(serverRows("picknames"), QString());
        setServer(QString());
        const QList<ScoreRow> local = readScoreList(PickNames);
        QCOMPARE(local.size(), 17);
        QVERIFY(!names(local).contains("Pupil"));
    }

    // The teacher runs the script again, as a superuser: it succeeds and
    // changes nothing, rows and keys included.
    void teachersScriptRunTwiceChangesNothing()
    {
        addScore(PickStates, "kept", 300, "00:03:00");
        const QString before = scriptState();
        QVERIFY(before.contains("function tarvolo_keep_best_17 tarvolo_lists"));
        QVERIFY(before.contains("column pickstates.score {tarvolo_pupil=a/"));
        QVERIFY(m_cluster->runScript("tarvolo"));
        QCOMPARE(scriptState(), before);
        QCOMPARE(serverRows("pickstates"), QStringLiteral("kept 300"));
        // The trimming runs with the rights of a role that is no superuser.
        QCOMPARE(m_cluster->adminSql("SELECT r.rolsuper FROM pg_proc p JOIN pg_roles r ON r.oid = p.proowner "
                                     "WHERE p.proname = 'tarvolo_keep_best_17'"),
                 QString("f"));
    }

    // A second class on the same server, set up by its database's owner, who
    // is no superuser: neither class's pupils reach the other's lists, and
    // no pupil makes tables of their own, temporary or not.
    void eachClassKeepsItsListsToItself()
    {
        QVERIFY(m_cluster->adminSql("CREATE ROLE owner8c LOGIN CREATEROLE PASSWORD 'owner-8c'", "postgres"));
        QVERIFY(m_cluster->adminSql("CREATE DATABASE class8c OWNER owner8c ENCODING 'UTF8' TEMPLATE template0", "postgres"));
        {
            QFile passwords(m_cluster->passwordFile());
            QVERIFY(passwords.open(QIODevice::Append));
            passwords.write("*:*:*:owner8c:owner-8c\n*:*:*:pupil8c:pupil-8c\n");
        }
        // As on servers before 15, everybody may create objects in the schema public at first.
        QVERIFY(m_cluster->adminSql("GRANT CREATE ON SCHEMA public TO PUBLIC", "class8c"));
        const std::optional<QString> first = m_cluster->runScript("class8c", {"-v", "class=c8"}, "owner8c");
        QVERIFY(first.has_value());
        const QString state = scriptState("class8c");
        QVERIFY(m_cluster->runScript("class8c", {"-v", "class=c8"}, "owner8c"));
        QCOMPARE(scriptState("class8c"), state);
        QVERIFY(m_cluster->adminSql("CREATE ROLE pupil8c LOGIN PASSWORD 'pupil-8c' IN ROLE c8_pupil", "postgres"));
        QCOMPARE(m_cluster->adminSql("SELECT r.rolsuper FROM pg_proc p JOIN pg_roles r ON r.oid = p.proowner "
                                     "WHERE p.proname = 'tarvolo_keep_best_17'",
                                     "class8c"),
                 QString("f"));

        // The other class's pupil plays on their own list...
        setServer(m_cluster->connection("pupil8c", "class8c"));
        addScore(PickStates, "eight", 800, "00:08:00");
        QCOMPARE(names(readScoreList(PickStates)), QStringList{"eight"});
        QCOMPARE(m_fixture->takeNotices(), QStringList());
        // ...but reaches neither this class's database nor makes tables.
        const QString refused = asLogin("pupil8c", "class8c",
                                        "CREATE TEMP TABLE scratch (x int);\n"
                                        "CREATE TABLE public.scratch (x int);\n"
                                        "INSERT INTO pickstates (id, name, time, score) OVERRIDING SYSTEM VALUE "
                                        "VALUES (1, 'x', 'y', 1);\n");
        QCOMPARE(refused.count("permission denied"), 3);
        setServer(m_cluster->connection("pupil8c", "tarvolo"));
        retryServer();
        readScoreList(PickStates);
        QVERIFY(onlyNotice().contains("permission denied for database \"tarvolo\""));
        // This class's pupil does not reach the other class's lists.
        setServer(m_cluster->connection("pupil", "class8c"));
        retryServer();
        readScoreList(PickStates);
        QVERIFY(onlyNotice().contains("permission denied for database \"class8c\""));
        QCOMPARE(asLogin("pupil", "tarvolo", "CREATE TEMP TABLE scratch (x int);\n").count("permission denied"), 1);
    }

    void wrongPasswordIsToldWithTheServersReason()
    {
        setServer(m_cluster->connection("pupil"));
        QTemporaryDir folder;
        const QString wrong = folder.filePath("pgpass");
        {
            QFile file(wrong);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("*:*:*:pupil:not-the-password\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        qputenv("PGPASSFILE", QFile::encodeName(wrong));
        markScoresOld(PickStates);
        const QString notice = onlyNotice();
        QVERIFY2(notice.contains("password authentication failed for user \"pupil\"")
                     && notice.contains(serverName()) && !notice.contains("not-the-password"),
                 qPrintable(notice));
        addScore(PickStates, "kept", 42, "00:42:00");
        QCOMPARE(newRows(readScoreList(PickStates)), QStringList{"kept"});
        QCOMPARE(m_fixture->takeNotices(), QStringList());
    }

    void passwordInTheSettingIsRefused_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("key and value") << m_cluster->connection("pupil") + " password=" + TestCluster::PupilPassword;
        QTest::newRow("quoted") << m_cluster->connection("pupil") + " password = '" + TestCluster::PupilPassword + "'";
        QTest::newRow("uri") << QStringLiteral("postgresql://pupil:%1@/tarvolo?host=%2")
                                    .arg(TestCluster::PupilPassword, QDir::tempPath());
    }
    void passwordInTheSettingIsRefused()
    {
        QFETCH(QString, setting);
        setServer(setting);
        markScoresOld(PickStates);
        const QString notice = onlyNotice();
        QVERIFY2(notice.contains(".pgpass") && notice.contains("database \"tarvolo\"")
                     && !notice.contains(TestCluster::PupilPassword),
                 qPrintable(notice));
        addScore(PickStates, "kept", 42, "00:42:00");
        QCOMPARE(names(readScoreList(PickStates)), QStringList{"kept"});
        // Though the password was right, the server was never used.
        QCOMPARE(serverRows("pickstates"), QString());
    }

    void pupilCannotEraseTheClassList()
    {
        setServer(m_cluster->connection("pupil"));
        addScore(PickStates, "stays", 300, "00:03:00");
        clearScoreList(PickStates);
        const QString notice = onlyNotice();
        QVERIFY2(notice.contains("Pick States list") && notice.contains("was not erased")
                     && notice.contains("permission denied for table pickstates.") && notice.contains(serverName())
                     && !notice.contains("42501"),
                 qPrintable(notice));
        QCOMPARE(names(readScoreList(PickStates)), QStringList{"stays"});
        QCOMPARE(m_fixture->takeNotices(), QStringList()); // refused, but not out of reach
        QVERIFY(!localFileExists());                      // nor was a local list erased instead
        setServer(m_cluster->connection("teacher"));
        clearScoreList(PickStates);
        QVERIFY(readScoreList(PickStates).isEmpty());
        QCOMPARE(m_fixture->takeNotices(), QStringList());
    }

    // The program never makes the server's tables: a database without them is a fault.
    void databaseWithoutTheTeachersTables()
    {
        setServer(m_cluster->connection("teacher", "postgres"));
        const QList<ScoreRow> rows = readScoreList(PickStates);
        QVERIFY(rows.isEmpty());
        const QString notice = onlyNotice();
        QVERIFY2(notice.contains("relation \"pickstates\" does not exist") && notice.contains("database \"postgres\"")
                     && notice.contains("own high-score lists are shown instead") && !notice.contains("SELECT"),
                 qPrintable(notice));
        QCOMPARE(m_cluster->adminSql("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'", "postgres"),
                 QString("0"));
    }

    void serverIsTriedAgainOnlyWhenAsked()
    {
        QVERIFY(m_cluster->stop());
        readScoreList(PickStates);
        QCOMPARE(m_fixture->takeNotices().size(), 1);
        readScoreList(PickNames);
        countScoresAtLeast(PickNames, 3);
        QCOMPARE(m_fixture->takeNotices().size(), 0);
        retryServer();
        readScoreList(PickStates);
        QCOMPARE(m_fixture->takeNotices().size(), 1);
        QVERIFY(m_cluster->start());
        retryServer();
        readScoreList(PickStates);
        QCOMPARE(m_fixture->takeNotices().size(), 0);
    }

    void settingIsReadAsLibpqReadsIt_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("options"); // what the driver gets; empty: refused
        QTest::addColumn<QString>("description");
        QTest::newRow("key and value") << "host=db.school dbname=tarvolo user=pupil"
                                       << "connect_timeout='5' dbname='tarvolo' host='db.school' user='pupil'"
                                       << "host \"db.school\", database \"tarvolo\"";
        QTest::newRow("quoted value") << "host=db dbname='my class' user=p"
                                      << "connect_timeout='5' dbname='my class' host='db' user='p'"
                                      << "host \"db\", database \"my class\"";
        QTest::newRow("service name") << "classroom" << "connect_timeout='5' service='classroom'"
                                      << "service \"classroom\"";
        QTest::newRow("uri") << "postgresql://pupil@db.school:5433/tarvolo"
                             << "connect_timeout='5' dbname='tarvolo' host='db.school' port='5433' user='pupil'"
                             << "host \"db.school\", database \"tarvolo\"";
        QTest::newRow("shorter timeout kept") << "host=h dbname=d connect_timeout=2"
                                              << "connect_timeout='2' dbname='d' host='h'" << "host \"h\", database \"d\"";
        QTest::newRow("longer timeout capped") << "host=h dbname=d connect_timeout=60"
                                               << "connect_timeout='5' dbname='d' host='h'" << "host \"h\", database \"d\"";
        QTest::newRow("no timeout capped") << "host=h dbname=d connect_timeout=0"
                                           << "connect_timeout='5' dbname='d' host='h'" << "host \"h\", database \"d\"";
        const QString longHost = QString(300, 'h') + ".school";
        QTest::newRow("very long host, elided")
            << "host=" + longHost + " dbname=d"
            << "connect_timeout='5' dbname='d' host='" + longHost + "'"
            << "host \"" + longHost.left(30) + QChar(0x2026) + longHost.right(29) + "\", database \"d\"";
        QTest::newRow("unknown keyword") << "host=h colour=blue" << "" << "";
        QTest::newRow("semicolon") << "host=h dbname='a;b'" << "" << "";
        QTest::newRow("password") << "host=h dbname=d password=x" << "" << "host \"h\", database \"d\"";
    }
    void settingIsReadAsLibpqReadsIt()
    {
        QFETCH(QString, setting);
        QFETCH(QString, options);
        QFETCH(QString, description);
        const ScoreServer server(setting);
        QCOMPARE(server.isUsable(), !options.isEmpty());
        if (server.isUsable())
            QCOMPARE(server.connectOptions(), options);
        else
            QVERIFY(!server.problem().isEmpty() && !server.problem().contains(setting));
        if (!description.isEmpty())
            QCOMPARE(server.description(), description);
    }
};

QTEST_MAIN(TestServerStore)
#include "test_serverstore.moc"
