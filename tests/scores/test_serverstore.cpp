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

#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <limits>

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
