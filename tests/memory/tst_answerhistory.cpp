/*
 * Tests the answer history against a progress file in a fresh temporary folder. Each test appends
 * games made by pickStates or generateGame, then checks the file's tables directly through
 * HistoryFixture::sql and the memories read back into a Progress. init and cleanup give every test
 * function, and every data row, a folder with no file in it yet. The failure tests break the file,
 * take away write permission or hold a lock from a helper process. They then check that each
 * operation fails, that its error names the file and a reason, and that the file's bytes stay the
 * same.
 */
#include "answerhistory.h"
#include "generatedgames.h"
#include "historyfixture.h"
#include "programfolder.h"

#include <QProcess>
#include <QSqlRecord>
#include <QTest>
#include <memory>
#include <unistd.h>

// How QCOMPARE shows a card.
char *toString(const Card &card)
{
    // A card shows as its kind's number and its state, joined by a slash, for example "0/40"; the
    // QTest::toString overload makes the string QCOMPARE prints.
    return QTest::toString(QStringLiteral("%1/%2").arg(int(card.kind)).arg(card.state));
}

namespace {

// A fixed moment in UTC, so startedAt in milliseconds is the same on every machine and can be put
// straight into the expected SQL rows.
const QDateTime Start(QDate(2026, 3, 2), QTime(18, 0), Qt::UTC);

// A Pick States game in which every answer takes 4 seconds; the states
// listed are missed.
GeneratedGame pickStates(const QDateTime &startedAt, const QList<int> &missed = {})
{
    GeneratedGame made;
    made.game.gameMode = PickStates;
    made.game.startedAt = startedAt;
    for (int n = 0; n < StateCount; ++n) {
        const bool right = !missed.contains(n);
        // clockSeconds is the game's running clock, not the time of one answer: state 4 is
        // answered at 20 s and state 5 at 24 s, 4 s apart. A missed state gives the next state
        // instead, so state 47 gives 0.
        made.record.answers.append(
            {Integer(n), Integer(right ? n : (n + 1) % StateCount), AnswerControl::StateWindow, right, 4.0f * (n + 1)});
    }
    // 4 seconds times 48 states is 192, the seconds the games row check expects.
    made.game.elapsedSeconds = 4.0 * StateCount;
    // A fixed score, not worked out from the answers; the games row check reads it back as 9000.
    made.game.score = 9000;
    return made;
}

} // namespace

class TestAnswerHistory : public QObject
{
    Q_OBJECT

private slots:
    // A new fixture, and so a new empty folder, before each test function and each data row.
    void init() { m_fixture = std::make_unique<HistoryFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void aGameIsKeptAnswerByAnswer()
    {
        AnswerHistory history(m_fixture->file());
        const GeneratedGame game = pickStates(Start, {5, 17, 40});
        QVERIFY2(history.append(game.game, game.record), qPrintable(history.errorString()));

        QCOMPARE(m_fixture->sql("SELECT COUNT(*) FROM answers"), QStringList{"48"});
        QCOMPARE(m_fixture->sql("SELECT mode, capitals, practice, aborted, seconds, score, startedAt FROM games"),
                 QStringList{QStringLiteral("1 0 0 0 192 9000 %1").arg(Start.toMSecsSinceEpoch())});
        // when, which game, the kind (names or capitals), asked, given, right, seconds taken
        QCOMPARE(m_fixture->sql("SELECT answeredAt - (SELECT startedAt FROM games), game, kind, asked, given, right,"
                                " seconds FROM answers WHERE asked IN (4, 5) ORDER BY id"),
                 (QStringList{"20000 1 0 4 4 1 4", "24000 1 0 5 6 0 4"}));

        // A practice round after it.
        GeneratedGame practice = pickStates(Start.addSecs(600), {40});
        // Only the answers for states 38, 39 and 40 are kept, so state 40 is missed a second time,
        // 10 minutes after the first miss.
        practice.record.answers = practice.record.answers.mid(38, 3);
        practice.game.practice = true;
        practice.game.score = 0;
        // Set by hand: the three kept answers still carry their clock values from the whole game.
        practice.game.elapsedSeconds = 12.5;
        QVERIFY(history.append(practice.game, practice.record));
        QList<PlayedGame> games;
        QVERIFY(history.readGames(games));
        // Both games come back in the order they were appended, each equal to what went in.
        QCOMPARE(games, (QList<PlayedGame>{game.game, practice.game}));
        // Games are numbered from 1 in the order they are appended, so the practice round is game
        // 2.
        QCOMPARE(m_fixture->sql("SELECT COUNT(*) FROM answers WHERE game = 2"), QStringList{"3"});

        Progress progress;
        QVERIFY(history.read(progress));
        // One hour after the first game and 50 minutes after the practice round.
        const qint64 now = Start.addSecs(3600).toMSecsSinceEpoch();
        // The three misses are the weakest, the one missed twice first; the rest are not due yet.
        QCOMPARE(progress.dueCards(now), (QList<Card>{{CardKind::FindByName, 40}, {CardKind::FindByName, 5},
                                                      {CardKind::FindByName, 17}}));
        // Asked once only, because the practice round had no answer for state 4.
        QCOMPARE(progress.memory(Card{CardKind::FindByName, 4}).asked, 1);
        // No capitals game was played, so no capital card has been asked.
        QVERIFY(!progress.memory(Card{CardKind::FindByCapital, 4}).isAsked());
        // 45 is 48 less the three states missed: 5, 17 and 40.
        QCOMPARE(progress.headline(now), QStringLiteral("You know 45 of 48 states and 0 of 48 capitals"));
    }

    void memoriesFollowTheModelAcrossGames()
    {
        // Right at the player's usual time is "good": two games 3 days apart
        // give every card the model's memory after good, good 3 days later.
        AnswerHistory history(m_fixture->file());
        for (const GeneratedGame &game : {pickStates(Start), pickStates(Start.addDays(3))})
            QVERIFY(history.append(game.game, game.record));
        Progress progress;
        QVERIFY(history.read(progress));
        // The first, a middle and the last state; every answer in both games was right and took 4
        // seconds.
        for (int n : {0, 23, 47}) {
            const CardMemory &card = progress.memory(Card{CardKind::FindByName, n});
            QCOMPARE(card.asked, 2);
            QCOMPARE(card.answeredRight, 2);
            QVERIFY(qAbs(card.memory.stability - 10.7389) < 1e-3);
            QVERIFY(qAbs(card.memory.difficulty - 5.2730) < 1e-3);
        }
    }

    void gradesFollowThePlayersUsualTime()
    {
        // Before there is history the usual time is 4 seconds: the first state
        // found after 20 seconds was hard, the others after 1 and 1.5 seconds easy.
        AnswerHistory history(m_fixture->file());
        GeneratedGame first = pickStates(Start);
        QList<RecordedAnswer> &answers = first.record.answers;
        // Answer 0 comes at 20 s, 20 seconds in. Answer 1 comes at 21 s, one second after it.
        // Answer 2 comes at 21 + 1.5 = 22.5 s, and so on to answer 47 at 90 s.
        answers[0].clockSeconds = 20;
        answers[1].clockSeconds = 21;
        for (qsizetype i = 2; i < answers.size(); ++i)
            answers[i].clockSeconds = 21 + 1.5f * (i - 1); // the rest at 1.5 seconds each
        QVERIFY(history.append(first.game, first.record));
        Progress progress;
        QVERIFY(history.read(progress));
        const MemoryModel model;
        QCOMPARE(progress.memory(Card{CardKind::FindByName, 0}).memory, model.first(Grade::Hard));
        QCOMPARE(progress.memory(Card{CardKind::FindByName, 1}).memory, model.first(Grade::Easy));
        QCOMPARE(progress.memory(Card{CardKind::FindByName, 2}).memory, model.first(Grade::Easy));
        QVERIFY(qAbs(progress.memory(Card{CardKind::FindByName, 0}).memory.stability - 1.18385) < 1e-9);
        QVERIFY(qAbs(progress.memory(Card{CardKind::FindByName, 1}).memory.stability - 15.69105) < 1e-9);

        // Now the player usually takes 1.5 seconds: 4 seconds is hard, and
        // only for finding states by name; it is good for capitals.
        const GeneratedGame second = pickStates(Start.addDays(1));
        QVERIFY(history.append(second.game, second.record));
        // Starts at the same moment as the second game. Its cards are FindByCapital ones, asked
        // here for the first time, so each gets the model's first memory.
        GeneratedGame capitals = pickStates(Start.addDays(1));
        capitals.game.capitals = true;
        QVERIFY(history.append(capitals.game, capitals.record));
        QVERIFY(history.read(progress));
        QCOMPARE(progress.memory(Card{CardKind::FindByName, 2}).memory,
                 model.next(model.first(Grade::Easy), (86400000 - 22500 + 12000) / 86400000.0, Grade::Hard));
        QCOMPARE(progress.memory(Card{CardKind::FindByCapital, 2}).memory, model.first(Grade::Good));
    }

    void keptMemoriesEqualAReplayOfEveryAnswer()
    {
        AnswerHistory history(m_fixture->file());
        // A fixed seed, so the same 120 made-up games every run.
        QRandomGenerator random(424242);
        QDateTime when = Start;
        int answers = 0;
        for (int i = 0; i < 120; ++i) {
            const GeneratedGame made = generateGame(random, when);
            QVERIFY2(history.append(made.game, made.record), qPrintable(history.errorString()));
            answers += int(made.record.answers.size());
            // Games in a row, then days apart.
            when = when.addSecs(random.bounded(4) == 0 ? 86400 * (1 + random.bounded(9)) : 300);
        }
        QCOMPARE(m_fixture->sql("SELECT COUNT(*) FROM answers"), QStringList{QString::number(answers)});
        Progress kept, replayed;
        QVERIFY(history.read(kept));
        QVERIFY(history.replay(replayed));
        QVERIFY(!kept.isEmpty());
        // The memories kept while appending must equal those worked out again from every stored
        // answer.
        QVERIFY(kept == replayed);
        // Grades other than good happened: the replay is not a trivial one.
        QVERIFY(!kept.dueCards(when.toMSecsSinceEpoch()).isEmpty());
    }

    void aGameWithoutAnswersAddsNothing()
    {
        AnswerHistory history(m_fixture->file());
        GeneratedGame aborted = pickStates(Start);
        aborted.game.aborted = true;
        aborted.record.answers.clear();
        QVERIFY(history.append(aborted.game, aborted.record));
        // When there is nothing to add, no file is made at all.
        QVERIFY(!QFile::exists(m_fixture->file()));
        // Nor is a missing file made by reading it: a new player.
        Progress progress;
        // replay runs only if read succeeded; neither may create the file.
        QVERIFY(history.read(progress) && history.replay(progress));
        QVERIFY(progress.isEmpty());
        QVERIFY(!QFile::exists(m_fixture->file()));
    }

    void forgettingEmptiesTheHistory()
    {
        AnswerHistory history(m_fixture->file());
        const GeneratedGame game = pickStates(Start, {3});
        QVERIFY(history.append(game.game, game.record));
        QVERIFY(history.forget());
        // The tables remain but are empty, so forgetting empties the file rather than removing it.
        for (const char *table : {"games", "answers", "cards"})
            QCOMPARE(m_fixture->sql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), QStringList{"0"});
        Progress progress;
        QVERIFY(history.read(progress));
        QVERIFY(progress.isEmpty());
        // And it goes on from nothing.
        QVERIFY(history.append(game.game, game.record));
        QVERIFY(history.read(progress));
        // Asked once, not twice: the game before forgetting is gone.
        QCOMPARE(progress.memory(Card{CardKind::FindByName, 3}).asked, 1);
    }

    void aFileRemovedMeanwhileIsMadeAgain()
    {
        AnswerHistory history(m_fixture->file());
        const GeneratedGame game = pickStates(Start, {2});
        QVERIFY(history.append(game.game, game.record));
        const auto removeFiles = [this] {
            // Removes every file in the folder, the progress file and anything kept beside it.
            for (const QString &file : QDir(m_fixture->folder()).entryList(QDir::Files))
                QVERIFY(QDir(m_fixture->folder()).remove(file));
        };
        removeFiles();
        Progress progress;
        QVERIFY(history.read(progress));
        QVERIFY(progress.isEmpty());
        QVERIFY(history.append(game.game, game.record));
        // One game: nothing from the removed file is carried over.
        QCOMPARE(m_fixture->sql("SELECT COUNT(*) FROM games"), QStringList{"1"});
        // Removed again, and the next game ends at once.
        removeFiles();
        // This time there is no read between the removal and the append; the append alone has to
        // make the file again.
        QVERIFY(history.append(game.game, game.record));
        QCOMPARE(m_fixture->sql("SELECT COUNT(*) FROM games"), QStringList{"1"});
        QVERIFY(history.read(progress));
        QCOMPARE(progress.memory(Card{CardKind::FindByName, 2}).asked, 1);
    }

    void theFileLiesBesideTheHighScoreFile()
    {
        ProgramFolder::setPath(m_fixture->folder());
        QCOMPARE(AnswerHistory::defaultPath(), QDir::toNativeSeparators(m_fixture->file()));
        // Puts back an empty path after the test.
        ProgramFolder::setPath(QString());
    }

    void aBrokenFileIsReportedAndKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Each row pairs the bytes written over the file with a phrase the error must contain. The
        // rows "half", "other" and "newer" are markers; the test replaces them with bytes made
        // from a real file.
        QTest::newRow("not a database") << QByteArray(3000, 'x') << "not a database";
        QTest::newRow("empty") << QByteArray() << "not a Tarvolo progress file";
        QTest::newRow("half a progress file") << QByteArray("half") << "malformed";
        QTest::newRow("another program's database") << QByteArray("other") << "not a Tarvolo progress file";
        QTest::newRow("a newer version") << QByteArray("newer") << "another version";
    }

    void aBrokenFileIsReportedAndKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        if (bytes == "half" || bytes == "newer") {
            {
                AnswerHistory made(m_fixture->file());
                const GeneratedGame game = pickStates(Start);
                QVERIFY(made.append(game.game, game.record));
            }
            // Changes the file's user_version through a connection of its own, behind the
            // history's back.
            if (bytes == "newer")
                m_fixture->sql("PRAGMA user_version = 2");
            QByteArray whole = m_fixture->fileBytes();
            bytes = bytes == "half" ? whole.left(whole.size() / 2) : whole;
        } else if (bytes == "other") {
            // The file does not exist yet in this row. Opening it through SQLite makes a real
            // database, with only another program's table in it.
            m_fixture->sql("CREATE TABLE pickstates (Name TEXT, Time TEXT, Score INTEGER, Newscore BOOLEAN)");
            bytes = m_fixture->fileBytes();
        }
        QFile file(m_fixture->file());
        // WriteOnly cuts the file to nothing first, so the file holds exactly these bytes.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();

        AnswerHistory history(m_fixture->file());
        const GeneratedGame game = pickStates(Start.addDays(1));
        Progress progress;
        QList<PlayedGame> games;
        const QList<std::pair<const char *, std::function<bool()>>> operations{
            {"append", [&] { return history.append(game.game, game.record); }},
            {"read", [&] { return history.read(progress); }},
            {"replay", [&] { return history.replay(progress); }},
            {"readGames", [&] { return history.readGames(games); }},
            {"forget", [&] { return history.forget(); }},
        };
        // Every operation must fail on the same broken file, and each error is checked straight
        // after its own call.
        for (const auto &[name, operation] : operations) {
            QVERIFY2(!operation(), name);
            const QString error = history.errorString();
            QVERIFY2(error.contains(m_fixture->file()) && error.contains(reason), qPrintable(error));
        }
        QCOMPARE(m_fixture->fileBytes(), bytes);
        // No journal, copy or other file is left beside the broken one.
        QCOMPARE(QDir(m_fixture->folder()).entryList(QDir::Files), QStringList{"progress.sqlite"});
    }

    void aCardMemoryOutOfRangeIsReported_data()
    {
        QTest::addColumn<QString>("change");
        // Each row is an assignment put into an UPDATE of the cards table.
        QTest::newRow("no stability") << "stability = 0";
        QTest::newRow("stability not a number") << "stability = 'x'";
        QTest::newRow("difficulty beyond 10") << "difficulty = 11";
        QTest::newRow("more right than asked") << "answeredRight = asked + 1";
    }

    void aCardMemoryOutOfRangeIsReported()
    {
        QFETCH(QString, change);
        const GeneratedGame game = pickStates(Start);
        QVERIFY(AnswerHistory(m_fixture->file()).append(game.game, game.record));
        // Breaks the row whose card column is 7; the error must name that card.
        m_fixture->sql(QStringLiteral("UPDATE cards SET %1 WHERE card = 7").arg(change));
        const QByteArray before = m_fixture->fileBytes();

        AnswerHistory history(m_fixture->file());
        Progress progress;
        QVERIFY(!history.read(progress));
        QVERIFY2(history.errorString().contains("card 7 is out of range"), qPrintable(history.errorString()));
        // Append refuses too, and the file's bytes stay as they were.
        QVERIFY(!history.append(game.game, game.record));
        QCOMPARE(m_fixture->fileBytes(), before);
        // Forgetting mends it.
        QVERIFY(history.forget());
        QVERIFY(history.read(progress) && progress.isEmpty());
    }

    void aReadOnlyFileIsReadButNotChanged()
    {
        const GeneratedGame game = pickStates(Start, {9});
        QVERIFY(AnswerHistory(m_fixture->file()).append(game.game, game.record));
        const QByteArray before = m_fixture->fileBytes();
        QFile::setPermissions(m_fixture->file(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Permissions do not bind the superuser: look at the file as nobody.
        const bool superuser = geteuid() == 0;
        if (superuser) {
            QFile::setPermissions(m_fixture->folder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
            QVERIFY(seteuid(65534) == 0);
        }
        AnswerHistory history(m_fixture->file());
        // The results and errors are kept in variables and checked only after the user is switched
        // back. A QVERIFY failing earlier would return and leave the process running as the other
        // user.
        const bool appended = history.append(game.game, game.record);
        const QString appendError = history.errorString();
        const bool forgotten = history.forget();
        const QString forgetError = history.errorString();
        Progress progress;
        const bool read = history.read(progress);
        if (superuser)
            QVERIFY(seteuid(0) == 0);
        QFile::setPermissions(m_fixture->file(), QFile::ReadOwner | QFile::WriteOwner);

        QVERIFY(!appended && !forgotten);
        for (const QString &error : {appendError, forgetError})
            QVERIFY2(error.contains(m_fixture->file()) && error.contains("readonly"), qPrintable(error));
        QVERIFY(read);
        // State 9 was missed and state 8 answered once: reading a read-only file still works.
        QCOMPARE(progress.memory(Card{CardKind::FindByName, 9}).lastRight, false);
        QCOMPARE(progress.memory(Card{CardKind::FindByName, 8}).asked, 1);
        QCOMPARE(m_fixture->fileBytes(), before);
    }

    void aFolderThatCannotBeWrittenIsReported()
    {
        // The folder loses its write bit, so no file can be made in it.
        QFile::setPermissions(m_fixture->folder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                       | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        const bool superuser = geteuid() == 0;
        if (superuser)
            QVERIFY(seteuid(65534) == 0);
        AnswerHistory history(m_fixture->file());
        const GeneratedGame game = pickStates(Start);
        const bool appended = history.append(game.game, game.record);
        if (superuser)
            QVERIFY(seteuid(0) == 0);
        // Write permission is given back before any check, for the same reason as in the read-only
        // test.
        QFile::setPermissions(m_fixture->folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!appended);
        QVERIFY2(history.errorString().contains(m_fixture->file()), qPrintable(history.errorString()));
        // The failed append left nothing behind in the folder.
        QVERIFY(QDir(m_fixture->folder()).isEmpty());
    }

    void aFileLockedByAnotherProgramIsReportedAndKept()
    {
        const GeneratedGame game = pickStates(Start);
        // A short-lived history makes the file with one game before the lock is taken.
        QVERIFY(AnswerHistory(m_fixture->file()).append(game.game, game.record));
        const QByteArray before = m_fixture->fileBytes();
        AnswerHistory history(m_fixture->file());
        QProcess holder;
        // The helper begins an exclusive transaction, prints "locked" and holds the lock until its
        // standard input closes.
        holder.start(TARVOLO_HISTORY_HELPER, {"lock", m_fixture->file()});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        QVERIFY(!history.append(game.game, game.record));
        QVERIFY2(history.errorString().contains(m_fixture->file()) && history.errorString().contains("locked"),
                 qPrintable(history.errorString()));

        // Closing the helper's input ends its read loop; it rolls back and exits with 0.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(holder.exitCode(), 0);
        QCOMPARE(m_fixture->fileBytes(), before);
        QVERIFY(history.append(game.game, game.record));
        // Two games: the first one and this one; the append that failed added nothing.
        QCOMPARE(m_fixture->sql("SELECT COUNT(*) FROM games"), QStringList{"2"});
    }

private:
    std::unique_ptr<HistoryFixture> m_fixture;
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestAnswerHistory)
#include "tst_answerhistory.moc"
