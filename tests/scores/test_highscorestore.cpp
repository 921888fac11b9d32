#include "highscorestore.h"
#include "storefixture.h"

#include <QMap>
#include <QProcess>
#include <QTest>
#include <limits>
#include <optional>
#include <unistd.h>

using namespace HighScoreStore;

namespace {
constexpr Long Lowest = std::numeric_limits<Long>::min();

int rowsIn(Integer gameMode)
{
    return countScoresAtLeast(gameMode, Lowest);
}

QStringList names(const QList<ScoreRow> &rows)
{
    QStringList result;
    for (const ScoreRow &row : rows)
        result << row.name;
    return result;
}

// The description fatalError() was called with, or nothing if it was not called.
template <typename Operation>
std::optional<QString> fatalFrom(Operation operation)
{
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
    void init() { m_fixture = std::make_unique<StoreFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void missingFileIsCreatedWithEmptyTables()
    {
        QVERIFY(!QFile::exists(m_fixture->databaseFile()));
        for (Integer mode : {PickStates, FindAllStates, PickNames}) {
            QCOMPARE(countScoresAtLeast(mode, 0), 0); // any score qualifies
            QVERIFY(readScoreList(mode).isEmpty());
            clearScoreList(mode);
            markScoresOld(mode);
        }
        QVERIFY(QFile::exists(m_fixture->databaseFile()));
        QCOMPARE(m_fixture->sql("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'").toInt(), 3);
        // Only the database remains in the folder: no draft, no journal.
        QCOMPARE(QDir(m_fixture->folder()).entryList(QDir::Files), QStringList{"highscores.mdb"});
    }

    void existingFileIsNeverReplaced()
    {
        addScore(PickStates, "Ann", 900, "01:00:00");
        const QByteArray before = m_fixture->fileBytes();
        createIfMissing(m_fixture->databaseFile());
        QCOMPARE(m_fixture->fileBytes(), before);
        QCOMPARE(names(readScoreList(PickStates)), QStringList{"Ann"});
    }

    void listIsBestFirstWithTextValuesAndNewMark()
    {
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

    void qualifyingAgainstAFullList()
    {
        for (int i = 0; i < ListLength; ++i)
            addScore(PickStates, QStringLiteral("p%1").arg(i), 500 + 10 * i, "01:00:00");
        QCOMPARE(countScoresAtLeast(PickStates, 500), 17); // does not qualify
        QCOMPARE(countScoresAtLeast(PickStates, 501), 16); // qualifies
        QCOMPARE(countScoresAtLeast(PickStates, 661), 0);
        addScore(FindAllStates, "low", 1, "09:00:00");
        QCOMPARE(countScoresAtLeast(FindAllStates, 0), 1); // fewer than 17: any score qualifies
        // A row without a score does not count.
        m_fixture->sql("INSERT INTO pickall (Name, Time) VALUES ('none', '00:00:00')");
        QCOMPARE(countScoresAtLeast(FindAllStates, Lowest), 1);
    }

    void readingTrimsOnlyTheEighteenthRow()
    {
        for (int i = 0; i < 19; ++i)
            addScore(PickNames, QStringLiteral("p%1").arg(i), 100 * i, "01:00:00");
        QCOMPARE(rowsIn(PickNames), 19);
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

    void equalScoresListOlderRowsFirst()
    {
        // 16 rows of 500 and one of 400: a new 500 qualifies, lands 17th
        // after the older 500s, and the 400 is trimmed.
        for (int i = 0; i < 16; ++i)
            addScore(PickStates, QStringLiteral("old%1").arg(i), 500, "01:00:00");
        addScore(PickStates, "low", 400, "01:00:00");
        markScoresOld(PickStates);
        QCOMPARE(countScoresAtLeast(PickStates, 500), 16);
        addScore(PickStates, "new", 500, "00:59:00");
        const QList<ScoreRow> rows = readScoreList(PickStates);
        QCOMPARE(rows.size(), 17);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(rows[i].name, QStringLiteral("old%1").arg(i));
        QCOMPARE(rows[16].name, QStringLiteral("new"));
        QVERIFY(rows[16].isNew);
        QCOMPARE(rowsIn(PickStates), 17);
    }

    void operationsTouchOnlyTheirOwnTable()
    {
        addScore(PickStates, "a", 1, "x");
        addScore(FindAllStates, "b", 2, "x");
        addScore(PickNames, "c", 3, "x");
        markScoresOld(FindAllStates);
        QVERIFY(readScoreList(PickStates).first().isNew);
        QVERIFY(!readScoreList(FindAllStates).first().isNew);
        QVERIFY(readScoreList(PickNames).first().isNew);
        clearScoreList(PickNames);
        QCOMPARE(rowsIn(PickStates), 1);
        QCOMPARE(rowsIn(FindAllStates), 1);
        QCOMPARE(rowsIn(PickNames), 0);
        // Clearing a full table empties it.
        for (int i = 0; i < 18; ++i)
            addScore(PickStates, "p", i, "x");
        clearScoreList(PickStates);
        QVERIFY(readScoreList(PickStates).isEmpty());
    }

    void namesAreStoredExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString("");
        QTest::newRow("blanks kept") << QString("  Ann  ");
        QTest::newRow("quotes") << QString("O'Brien \"the\" `great`");
        QTest::newRow("sql") << QString("x'); DROP TABLE pickstates; --");
        QTest::newRow("100000 characters") << QString(100000, QChar('W'));
        QTest::newRow("right to left") << QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627");
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F600\U0001F30E x");
        QTest::newRow("controls") << QString::fromUtf8("a\nb\tc\rd\u202e\x01") + QChar(0) + QString("e");
    }
    void namesAreStoredExactly()
    {
        QFETCH(QString, name);
        addScore(PickStates, name, 10, "00:10:00");
        const QList<ScoreRow> rows = readScoreList(PickStates);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().name.size(), name.size());
        QVERIFY(rows.first().name == name);
        QCOMPARE(m_fixture->sql("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'").toInt(), 3);
    }

    void unusableFileEndsTheProgramAndIsKept_data()
    {
        QTest::addColumn<QByteArray>("setup"); // SQL run on a fresh file, or raw bytes
        QTest::addColumn<bool>("rawBytes");
        QTest::addColumn<QString>("engineError");
        QTest::addColumn<QStringList>("failingOperations");
        const QStringList all{"read", "add", "mark", "count", "clear"};
        QTest::newRow("not a database") << QByteArray("Standard Jet DB") + QByteArray(1009, '\x5a')
                                        << true << "file is not a database" << all;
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
            QVERIFY2(message->contains("highscores.mdb") && message->contains(engineError), qPrintable(*message));
        }
        QCOMPARE(m_fixture->fileBytes(), before);
        if (!rawBytes)
            QCOMPARE(names(readScoreList(FindAllStates)), QStringList{"kept"});
    }

    void readOnlyFileEndsTheProgramAndIsKept()
    {
        addScore(PickStates, "kept", 77, "01:00:00");
        const QByteArray before = m_fixture->fileBytes();
        QFile::setPermissions(m_fixture->databaseFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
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
        const std::optional<QString> onRead = fatalFrom([&shown] { shown = names(readScoreList(PickStates)); });
        if (superuser)
            QVERIFY(seteuid(0) == 0);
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
        holder.start(TARVOLO_SCORE_HELPER, {"lock", m_fixture->databaseFile()});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        const std::optional<QString> message = fatalFrom([] { addScore(PickStates, "x", 1, "y"); });
        QVERIFY(message && message->contains("highscores.mdb") && message->contains("locked"));

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(holder.exitCode(), 0);
        QCOMPARE(names(readScoreList(PickStates)), QStringList{"kept"});
    }

    void unknownGameModeIsRefused()
    {
        QVERIFY(fatalFrom([] { readScoreList(0); }).has_value());
        QVERIFY(fatalFrom([] { addScore(4, "x", 1, "y"); }).has_value());
    }
};

QTEST_GUILESS_MAIN(TestHighScoreStore)
#include "test_highscorestore.moc"
