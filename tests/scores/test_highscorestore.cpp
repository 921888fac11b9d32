/*
 * Tests the high score store against a fresh StoreFixture, so every test starts from a folder with
 * no database file. Each test drives the store's free functions and checks the outcome two ways:
 * through those same functions, and through raw SQL and file bytes taken from the fixture. A
 * stopping error arrives as a thrown FatalError, which fatalFrom turns into an optional
 * description. Tests can then assert both that an operation stopped and what its message names.
 * Failure tests compare the file bytes before and after, to show that a failing operation leaves
 * the database exactly as it found it.
 */
#include "highscorestore.h"
#include "storecases.h"
#include "storefixture.h"

#include <QMap>
#include <QProcess>
#include <QTest>
#include <limits>
#include <optional>
#include <unistd.h>

using namespace HighScoreStore;

namespace {
// Gives the shared store cases a way to count tables in the fixture's local database.
class LocalTarget : public StoreTarget
{
public:
    explicit LocalTarget(const StoreFixture &fixture) : m_fixture(fixture) {}
    int tableCount() const override
    {
        // sqlite_master is SQLite's own catalogue, so this counts every table in the file, whoever
        // created it.
        return m_fixture.sql("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'").toInt();
    }

private:
    // A reference, not a copy, so the fixture must outlive the target. In storeCases the target is
    // a temporary that lives only for the runStoreCase call.
    const StoreFixture &m_fixture;
};

// The description fatalError() was called with, or nothing if it was not called.
template <typename Operation>
std::optional<QString> fatalFrom(Operation operation)
{
    // Any exception other than FatalError propagates and fails the test, rather than being counted
    // as a fatal call.
    try {
        operation();
    } catch (const FatalError &error) {
        return error.description;
    }
    return std::nullopt;
}
} // namespace

class TestHighScoreStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> m_fixture;

private slots:
    // QtTest calls init before each test function and each data row, which is why the first test
    // can expect the file to be absent.
    void init() { m_fixture = std::make_unique<StoreFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void missingFileIsCreatedWithEmptyTables()
    {
        QVERIFY(!QFile::exists(m_fixture->databaseFile()));
        // The first operation on any mode must create the file, and the remaining calls must cope
        // with empty tables without stopping.
        for (Integer mode : {PickStates, FindAllStates, PickNames}) {
            QCOMPARE(countScoresAtLeast(mode, 0), 0); // any score qualifies
            QVERIFY(readScoreList(mode).isEmpty());
            clearScoreList(mode);
            markScoresOld(mode);
        }
        QVERIFY(QFile::exists(m_fixture->databaseFile()));
        // One table per mode in the loop above.
        QCOMPARE(m_fixture->sql("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'").toInt(), 3);
        // Only the database remains in the folder: no draft, no journal.
        QCOMPARE(QDir(m_fixture->folder()).entryList(QDir::Files), QStringList{"highscores.mdb"});
    }

    void existingFileIsNeverReplaced()
    {
        addScore(PickStates, "Ann", 900, "01:00:00");
        const QByteArray before = m_fixture->fileBytes();
        // The file already exists, so createIfMissing must leave every byte as it was and Ann must
        // still be listed.
        createIfMissing(m_fixture->databaseFile());
        QCOMPARE(m_fixture->fileBytes(), before);
        QCOMPARE(names(readScoreList(PickStates)), QStringList{"Ann"});
    }

    // The behaviour every back end shares.
    void storeCases_data() { addStoreCaseRows(); }
    void storeCases()
    {
        QFETCH(QString, storeCase);
        runStoreCase(storeCase, LocalTarget(*m_fixture));
    }

    // Locally every row added since the list was last marked old is new.
    void rowsAddedWithoutMarkingAreAllNew()
    {
        // Sorted by score, highest first: Bob 1300, Ann 700, Cy -5. Only Ann was in the list when
        // it was marked old, so Bob and Cy read as new.
        addScore(PickStates, "Ann", 700, "01:10:00");
        markScoresOld(PickStates);
        addScore(PickStates, "Bob", 1300, "00:40:12");
        addScore(PickStates, "Cy", -5, "03:00:00");
        const QList<ScoreRow> rows = readScoreList(PickStates);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(names(rows), (QStringList{"Bob", "Ann", "Cy"}));
        QCOMPARE(rows[0].time, QStringLiteral("00:40:12"));
        QCOMPARE(rows[0].score, QStringLiteral("1300"));
        QCOMPARE(rows[2].score, QStringLiteral("-5"));
        QCOMPARE(rows[0].isNew, true);
        QCOMPARE(rows[1].isNew, false);
        QCOMPARE(rows[2].isNew, true);
    }

    void rowWithoutAScoreDoesNotCount()
    {
        addScore(FindAllStates, "low", 1, "09:00:00");
        // The row has no Score, so it stays NULL, and even the lowest bound counts only the "low"
        // row.
        m_fixture->sql("INSERT INTO pickall (Name, Time) VALUES ('none', '00:00:00')");
        QCOMPARE(countScoresAtLeast(FindAllStates, LowestScore), 1);
    }

    void readingTrimsOnlyTheEighteenthRow()
    {
        // Scores 0, 100, … 1800 for p0 to p18, so descending order runs p18 down to p0.
        for (int i = 0; i < 19; ++i)
            addScore(PickNames, QStringLiteral("p%1").arg(i), 100 * i, "01:00:00");
        QCOMPARE(rowsIn(PickNames), 19);
        // Reading returns the top 17 (p18 to p2) and deletes only the row standing 18th, p1 with
        // 100, leaving 18 rows. A second read deletes p0 the same way. The third finds no 18th row
        // and deletes nothing.
        const QList<ScoreRow> rows = readScoreList(PickNames);
        QCOMPARE(rows.size(), 17);
        QCOMPARE(rows.first().name, QStringLiteral("p18"));
        QCOMPARE(rows.last().name, QStringLiteral("p2"));
        // Only the 18th (p1) went; p0 stands 18th now and goes at the next reading.
        QCOMPARE(rowsIn(PickNames), 18);
        QCOMPARE(m_fixture->sql("SELECT COUNT(*) FROM picknames WHERE Name = 'p1'").toInt(), 0);
        QCOMPARE(readScoreList(PickNames).size(), 17);
        QCOMPARE(rowsIn(PickNames), 17);
        QCOMPARE(readScoreList(PickNames).size(), 17);
        QCOMPARE(rowsIn(PickNames), 17);
    }

    void unusableFileEndsTheProgramAndIsKept_data()
    {
        // Raw bytes are written straight into the file. SQL is split on ';' and run after a row
        // has been added to another table.
        QTest::addColumn<QByteArray>("setup"); // SQL run on a fresh file, or raw bytes
        QTest::addColumn<bool>("rawBytes");
        QTest::addColumn<QString>("engineError");
        QTest::addColumn<QStringList>("failingOperations");
        const QStringList all{"read", "add", "mark", "count", "clear"};
        // 15 header bytes plus 1009 filler bytes give a 1024-byte file without a SQLite header.
        QTest::newRow("not a database") << QByteArray("Standard Jet DB") + QByteArray(1009, '\x5a')
                                        << true << "file is not a database" << all;
        // SQLite accepts a zero-length file as an empty database, so the failure is the missing
        // tables, not the format.
        QTest::newRow("empty file") << QByteArray() << true << "no such table" << all;
        QTest::newRow("table missing") << QByteArray("DROP TABLE pickstates") << false << "no such table" << all;
        QTest::newRow("field missing")
            << QByteArray("DROP TABLE pickstates; CREATE TABLE pickstates (Name TEXT, Time TEXT, Score INTEGER)")
            << false << "Newscore" << QStringList{"read", "add", "mark"};
    }
    void unusableFileEndsTheProgramAndIsKept()
    {
        QFETCH(QByteArray, setup);
        QFETCH(bool, rawBytes);
        QFETCH(QString, engineError);
        QFETCH(QStringList, failingOperations);
        if (rawBytes) {
            QFile file(m_fixture->databaseFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(setup);
        } else {
            // Kept in a table the setup leaves alone, so the end of the test can show its data
            // survived.
            addScore(FindAllStates, "kept", 77, "01:00:00");
            for (const QByteArray &statement : setup.split(';'))
                m_fixture->sql(QString::fromUtf8(statement));
        }
        const QByteArray before = m_fixture->fileBytes();

        const QMap<QString, std::function<void()>> operations{
            {"read", [] { readScoreList(PickStates); }},
            {"add", [] { addScore(PickStates, "x", 1, "y"); }},
            {"mark", [] { markScoresOld(PickStates); }},
            {"count", [] { countScoresAtLeast(PickStates, 0); }},
            {"clear", [] { clearScoreList(PickStates); }},
        };
        for (const QString &name : failingOperations) {
            const std::optional<QString> message = fatalFrom(operations.value(name));
            QVERIFY2(message.has_value(), qPrintable(name + " went on with an unusable file"));
            // The message must name the file and carry the engine's error text; on failure the
            // message itself is printed.
            QVERIFY2(message->contains("highscores.mdb") && message->contains(engineError), qPrintable(*message));
        }
        // Identical bytes show that no operation repaired, recreated or rewrote the file.
        QCOMPARE(m_fixture->fileBytes(), before);
        if (!rawBytes)
            QCOMPARE(names(readScoreList(FindAllStates)), QStringList{"kept"});
    }

    void readOnlyFileEndsTheProgramAndIsKept()
    {
        addScore(PickStates, "kept", 77, "01:00:00");
        const QByteArray before = m_fixture->fileBytes();
        QFile::setPermissions(m_fixture->databaseFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // The folder is made read-only too, so nothing can be created beside the file. Execute
        // stays on so the file can still be opened.
        QFile::setPermissions(m_fixture->folder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                       | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        // Permissions do not bind the superuser: look at the file as nobody.
        const bool superuser = geteuid() == 0;
        if (superuser)
            QVERIFY(seteuid(65534) == 0);
        const std::optional<QString> onAdd = fatalFrom([] { addScore(PickStates, "x", 1, "y"); });
        const std::optional<QString> onMark = fatalFrom([] { markScoresOld(PickStates); });
        const std::optional<QString> onClear = fatalFrom([] { clearScoreList(PickStates); });
        // Showing the lists of a read-only file needs no change to it.
        QStringList shown;
        // Only one row exists, so reading has nothing to trim and needs no write.
        const std::optional<QString> onRead = fatalFrom([&shown] { shown = names(readScoreList(PickStates)); });
        // Root is regained first, so the permissions below can be restored on files root owns.
        if (superuser)
            QVERIFY(seteuid(0) == 0);
        // Restored before any check, so a failing check cannot leave an unwritable folder behind
        // for cleanup.
        QFile::setPermissions(m_fixture->folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(m_fixture->databaseFile(), QFile::ReadOwner | QFile::WriteOwner);

        for (const auto &message : {onAdd, onMark, onClear})
            QVERIFY(message && message->contains("highscores.mdb") && message->contains("readonly"));
        QVERIFY(!onRead);
        QCOMPARE(shown, QStringList{"kept"});
        QCOMPARE(m_fixture->fileBytes(), before);
        QCOMPARE(names(readScoreList(PickStates)), QStringList{"kept"});
    }

    void fileLockedByAnotherProgramEndsTheProgramAndIsKept()
    {
        addScore(PickStates, "kept", 77, "01:00:00");
        QProcess holder;
        // The test waits for the helper's "locked" line before adding. It then closes the helper's
        // input and expects a clean exit with code 0.
        holder.start(TARVOLO_SCORE_HELPER, {"lock", m_fixture->databaseFile()});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        // The add must stop with a message naming the file and saying it is locked.
        const std::optional<QString> message = fatalFrom([] { addScore(PickStates, "x", 1, "y"); });
        QVERIFY(message && message->contains("highscores.mdb") && message->contains("locked"));

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(holder.exitCode(), 0);
        QCOMPARE(names(readScoreList(PickStates)), QStringList{"kept"});
    }

    void unknownGameModeIsRefused()
    {
        // Mode values 0 and 4 lie outside the modes used elsewhere here, and both reading and
        // adding refuse them.
        QVERIFY(fatalFrom([] { readScoreList(0); }).has_value());
        QVERIFY(fatalFrom([] { addScore(4, "x", 1, "y"); }).has_value());
    }
};

QTEST_GUILESS_MAIN(TestHighScoreStore)
#include "test_highscorestore.moc"
