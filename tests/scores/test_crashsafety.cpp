#include "storefixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

// A writer process is killed outright at random moments while it adds rows;
// every row whose addScore had returned must survive, and the file must stay whole.
class TestCrashSafety : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLosesNothingAndLeavesAWholeFile()
    {
        StoreFixture fixture;
        QRandomGenerator random(20240611);
        QSet<qint64> returnedRows;
        int killsAfterAWrite = 0;
        const int kills = 220;

        for (int round = 0; round < kills; ++round) {
            QProcess writer;
            writer.start(TARVOLO_SCORE_HELPER, {"write", fixture.folder()});
            QVERIFY(writer.waitForStarted(10000));
            // Mostly kill while rows are being written; now and then at any moment, creation included.
            if (round % 4 != 0)
                writer.waitForReadyRead(5000);
            QThread::msleep(random.bounded(40));
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

            // A line without its newline may be a row id cut short: not counted.
            const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
            for (int i = 0; i + 1 < lines.size(); ++i)
                returnedRows.insert(lines[i].toLongLong());
            if (lines.size() > 1)
                ++killsAfterAWrite;
        }
        qInfo("%d kills, %d of them after a returned write, %lld rows returned", kills, killsAfterAWrite,
              static_cast<long long>(returnedRows.size()));
        QVERIFY(killsAfterAWrite >= kills / 2);

        QSet<qint64> storedRows;
        QString integrity;
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            database.setDatabaseName(fixture.databaseFile());
            QVERIFY(database.open());
            QSqlQuery query(database);
            QVERIFY(query.exec("PRAGMA integrity_check") && query.next());
            integrity = query.value(0).toString();
            QVERIFY(query.exec("SELECT rowid FROM pickstates"));
            while (query.next())
                storedRows.insert(query.value(0).toLongLong());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));

        QCOMPARE(integrity, QStringLiteral("ok"));
        const QSet<qint64> lost = returnedRows - storedRows;
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 returned rows are missing").arg(lost.size())));
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "test_crashsafety.moc"
