// A program that ends while pictures are still being read ahead ends
// cleanly, every time.
#include <QProcess>
#include <QtTest>

// Runs the helper program many times for each way of ending, collects every run that crashes or
// exits with a status other than 0 together with its error output, and fails once at the end
// listing them all.
class TestReadAheadExit : public QObject
{
    Q_OBJECT

private slots:
    void endsCleanlyWhileReading_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("event loop quits") << QStringLiteral("exec");
        QTest::newRow("no event loop") << QStringLiteral("return");
    }

    void endsCleanlyWhileReading()
    {
        QFETCH(QString, ending);
        // The helper is expected to be built next to this test program.
        const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/readaheadexit");
        // TARVOLO_PROGRAM_FOLDER is given at build time; its art folder supplies the pictures to
        // read ahead.
        const QString pictures = QStringLiteral(TARVOLO_PROGRAM_FOLDER "/art");
        // Whether the program ends while reading depends on timing, so a single run proves little
        // and the test repeats it.
        constexpr int Runs = 50;
        QStringList failures;
        for (int run = 0; run < Runs; ++run) {
            QProcess program;
            program.start(helper, {pictures, ending});
            // A run still going after 60 seconds counts as a hang and stops the test at once.
            QVERIFY2(program.waitForFinished(60000), "the program did not end");
            if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
                failures << QStringLiteral("run %1: %2 %3 %4")
                                .arg(run)
                                .arg(program.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed, signal")
                                                                                  : QStringLiteral("status"))
                                .arg(program.exitCode())
                                .arg(QString::fromLocal8Bit(program.readAllStandardError()).trimmed());
        }
        // All failed runs are reported together, with how many of the 50 failed.
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 of %2 runs failed:\n").arg(failures.size()).arg(Runs)
                                                + failures.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestReadAheadExit)
#include "tst_readaheadexit.moc"
