/*
 * Starts the built program as a child process in a prepared environment and checks what it does
 * without a usable display. With no display, or one that cannot be reached, it must exit with
 * status 1 and a message naming the setting it tried. `--help` and `--version` must still print
 * and exit with 0, and the offscreen platform must keep running. `environment()` builds each run's
 * variables from the test's own, pointing the runtime directory and home at one temporary
 * directory.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// The program started as a player would start it, in environments where no
// display can be opened, and with the arguments that need none.
class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    // The temporary directory must exist, because every environment points XDG_RUNTIME_DIR and
    // HOME at it.
    void initTestCase() { QVERIFY(m_runtime.isValid()); }

    void withoutADisplayThePlayerIsToldAndTheStatusIsOne_data()
    {
        QTest::addColumn<QStringList>("settings"); // NAME=value, added to an environment without any display
        QTest::addColumn<QString>("named");        // what the message must name
        QTest::newRow("none set") << QStringList() << "Neither DISPLAY nor WAYLAND_DISPLAY is set";
        // The expected text quotes the value exactly as set, so `DISPLAY=:1999` must appear as
        // `DISPLAY=":1999"`.
        QTest::newRow("X display that does not answer") << QStringList{"DISPLAY=:1999"} << "DISPLAY=\":1999\"";
        QTest::newRow("Wayland without a compositor")
            << QStringList{"WAYLAND_DISPLAY=tarvolo-no-compositor", "XDG_SESSION_TYPE=wayland"}
            << "WAYLAND_DISPLAY=\"tarvolo-no-compositor\"";
        QTest::newRow("X named by QT_QPA_PLATFORM") << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:1998"}
                                                    << "QT_QPA_PLATFORM=\"xcb\"";
    }
    void withoutADisplayThePlayerIsToldAndTheStatusIsOne()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, named);
        QProcess program;
        program.setProcessEnvironment(environment(settings));
        program.start(QStringLiteral(TARVOLO_EXECUTABLE), {});
        // A program that hangs while trying to connect fails here after 30 seconds instead of
        // blocking the test run.
        QVERIFY(program.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(said.contains(QLatin1String("needs a graphical display")), qPrintable(said));
        QVERIFY2(said.contains(named), qPrintable(said));
        QVERIFY2(!said.contains(QLatin1String("Reinstalling")), qPrintable(said));
    }

    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("printed");
        QTest::newRow("help") << "--help" << "Usage:";
        QTest::newRow("version") << "--version" << "Tarvolo ";
    }
    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QString, argument);
        QFETCH(QString, printed);
        QProcess program;
        // An X display is named but does not answer, so these arguments must be handled before any
        // display is opened.
        program.setProcessEnvironment(environment({QStringLiteral("DISPLAY=:1999")}));
        program.start(QStringLiteral(TARVOLO_EXECUTABLE), {argument});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QString::fromLocal8Bit(program.readAllStandardOutput()).startsWith(printed));
    }

    // The platform that needs no display still starts the menu.
    void offscreenStillRuns()
    {
        QProcess program;
        program.setProcessEnvironment(environment({QStringLiteral("QT_QPA_PLATFORM=offscreen")}));
        program.start(QStringLiteral(TARVOLO_EXECUTABLE), {});
        QVERIFY(program.waitForStarted());
        // Still running after 1.5 seconds counts as success; the process is then killed and waited
        // for, so it does not outlive the test.
        QVERIFY(!program.waitForFinished(1500));
        program.kill();
        program.waitForFinished();
    }

private:
    QProcessEnvironment environment(const QStringList &settings) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removing these first means only the row's settings decide which display the program
        // sees.
        for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            environment.remove(QLatin1String(variable));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("HOME"), m_runtime.path());
        for (const QString &setting : settings)
            environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        return environment;
    }

    QTemporaryDir m_runtime;
};

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
