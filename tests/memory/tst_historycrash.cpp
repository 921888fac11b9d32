#include "answerhistory.h"
#include "historyfixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>

// A writer process is killed outright at random moments while it appends
// games; every game whose append had returned must be there with all its
// answers, no game may be there in part, and the file must stay whole.
class TestHistoryCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLosesAtMostTheGameBeingWritten()
    {
        HistoryFixture fixture;
        QRandomGenerator random(20261213);
        QSet<QString> returnedGames;
        int killsAfterAWrite = 0;
        const int kills = 150;

        for (int round = 0; round < kills; ++round) {
            QProcess writer;
            writer.start(TARVOLO_HISTORY_HELPER, {"write", fixture.file()});
            QVERIFY(writer.waitForStarted(10000));
            // Mostly kill while games are being written; now and then at any moment, the file's making included.
            if (round % 4 != 0)
                writer.waitForReadyRead(5000);
            QThread::msleep(random.bounded(40));
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

            // A line without its newline may be cut short: not counted.
            const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
            for (int i = 0; i + 1 < lines.size(); ++i)
                returnedGames.insert(QString::fromLatin1(lines[i]));
            if (lines.size() > 1)
                ++killsAfterAWrite;
        }
        qInfo("%d kills, %d of them after a returned append, %lld games returned", kills, killsAfterAWrite,
              static_cast<long long>(returnedGames.size()));
        QVERIFY(killsAfterAWrite >= kills / 2);

        QCOMPARE(fixture.sql("PRAGMA integrity_check"), QStringList{"ok"});
        const QStringList stored = fixture.sql("SELECT startedAt FROM games");
        const QSet<QString> lost = returnedGames - QSet<QString>(stored.begin(), stored.end());
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 returned games are missing").arg(lost.size())));
        // Each game's score is its number of answers.
        QCOMPARE(fixture.sql("SELECT COUNT(*) FROM games WHERE score <> (SELECT COUNT(*) FROM answers"
                             " WHERE answers.game = games.id)"),
                 QStringList{"0"});

        // The memories kept are those of exactly the answers kept.
        AnswerHistory history(fixture.file());
        Progress kept, replayed;
        QVERIFY2(history.read(kept), qPrintable(history.errorString()));
        QVERIFY(history.replay(replayed));
        QVERIFY(!kept.isEmpty());
        QVERIFY(kept == replayed);
    }
};

QTEST_GUILESS_MAIN(TestHistoryCrash)
#include "tst_historycrash.moc"
