// Adding a row and reading a list: the local file against a PostgreSQL
// server on this machine's Unix socket (medians), and the throughput of 20
// programs adding to one server list at once.
#include "failure.h"
#include "highscorestore.h"
#include "notice.h"
#include "programfolder.h"
#include "scoreserver.h"
#include "settingsstore.h"
#include "testcluster.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Each timing below takes 300 samples, so a median reported for them is the 151st smallest value.
constexpr int Rounds = 300;

// Takes the upper middle element instead of averaging the two middle ones, so for 300 values it
// returns index 150 after sorting; the caller's vector is copied, so its order is unchanged.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The setting is written before retryServer is called; main passes an empty setting before timing
// the local file.
void setServer(const QString &setting)
{
    SettingsStore::write(QStringLiteral("VIRadozi"), QStringLiteral("Scores"), QStringLiteral("server"), setting);
    HighScoreStore::retryServer();
}

// One game's worth of store work, Rounds times: add a row, read the list.
void measure(const char *label)
{
    // Adds and reads are timed apart so each gets its own median; names differ each round and
    // scores cycle through 0 to 49.
    std::vector<double> adds, reads;
    QElapsedTimer timer;
    for (int i = 0; i < Rounds; ++i) {
        timer.start();
        HighScoreStore::addScore(PickStates, QStringLiteral("bench %1").arg(i), i % 50, QStringLiteral("00:01:00"));
        adds.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        HighScoreStore::readScoreList(PickStates);
        reads.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("%-44s add %7.2f ms   read %7.2f ms\n", label, median(adds), median(reads));
}

// What every server operation pays first: a new connection, opened and closed.
void measureConnection(const QString &connectOptions)
{
    std::vector<double> opens;
    QElapsedTimer timer;
    for (int i = 0; i < Rounds; ++i) {
        timer.start();
        {
            // The QSqlDatabase handle lives only inside this block so that it is gone before
            // removeDatabase runs, since Qt warns when a connection still in use is removed.
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
            database.setConnectOptions(connectOptions);
            if (!database.open()) {
                std::fprintf(stderr, "cannot connect: %s\n", qPrintable(database.lastError().text()));
                std::exit(1);
            }
            database.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
        // The timed span covers addDatabase and removeDatabase as well as the open and close.
        opens.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("%-44s connection opened and closed %7.2f ms\n", "  of which, for the pupil:", median(opens));
}

// With a pupil holding a list's adders' lock from psql: how long this copy's
// add takes to tell the player (the notice), and the longest gap between two
// turns of its event loop meanwhile, seen by a 1 ms timer.
void measureLockHeld(const TestCluster &cluster)
{
    setServer(cluster.connection(QStringLiteral("pupil")));
    std::unique_ptr<QProcess> pupil = cluster.startPsql(QStringLiteral("pupil"));
    // The advisory lock is taken inside a transaction, so it is held until psql's input is closed
    // further down; the echo prints its marker only after the SELECT has returned.
    pupil->write("BEGIN; SELECT pg_advisory_xact_lock('pickstates'::regclass::oid::bigint);\n\\echo locked\n");
    QByteArray output;
    // Output arrives in pieces, so it is gathered until the marker appears or 20 s pass without
    // any.
    while (!output.contains("locked") && pupil->waitForReadyRead(20000))
        output += pupil->readAllStandardOutput();
    if (!output.contains("locked")) {
        std::fprintf(stderr, "the pupil's psql did not take the lock\n");
        std::exit(1);
    }
    QElapsedTimer clock;
    double toldAt = -1;
    // The notice time is taken on the same clock as the event-loop ticks; toldAt stays -1 if no
    // notice came.
    setNoticeHandler([&](const QString &) { toldAt = clock.nsecsElapsed() / 1e6; });
    std::vector<double> gaps, messages;
    for (int round = 0; round < 5; ++round) {
        HighScoreStore::retryServer();
        toldAt = -1;
        double longestGap = 0, lastTurn = 0;
        QTimer turn;
        turn.setTimerType(Qt::PreciseTimer);
        turn.setInterval(1);
        // lastTurn starts at 0, when clock.start() runs, so the first gap counts from the start of
        // the round; ticks at 1, 2 and 150 ms give a longest gap of 148 ms.
        QObject::connect(&turn, &QTimer::timeout, [&] {
            const double now = clock.nsecsElapsed() / 1e6;
            longestGap = std::max(longestGap, now - lastTurn);
            lastTurn = now;
        });
        clock.start();
        turn.start();
        // Ticks can only arrive while addScore turns the event loop, so longestGap shows the
        // longest stretch it left the loop unturned.
        HighScoreStore::addScore(PickStates, QStringLiteral("waiting"), 100, QStringLiteral("00:01:00"));
        turn.stop();
        if (toldAt < 0) {
            std::fprintf(stderr, "the add was not stopped by the lock\n");
            std::exit(1);
        }
        gaps.push_back(longestGap);
        messages.push_back(toldAt);
    }
    // Closing psql's input ends its session and so its transaction and lock; the handler then goes
    // back to the one main set, where any notice is a fault.
    pupil->closeWriteChannel();
    pupil->waitForFinished(20000);
    setNoticeHandler([](const QString &description) {
        std::fprintf(stderr, "fault: %s\n", qPrintable(description));
        std::exit(1);
    });
    std::printf("lock held by a pupil, 5 adds: message after %.0f ms (median, longest %.0f ms); longest gap between "
                "event-loop turns %.1f ms (median, longest %.1f ms)\n",
                median(messages), *std::max_element(messages.begin(), messages.end()), median(gaps),
                *std::max_element(gaps.begin(), gaps.end()));
}

} // namespace

int main(int argc, char *argv[])
{
    // A QApplication, so that the waiting window appears as in the game (QT_QPA_PLATFORM=offscreen without a display).
    QApplication application(argc, argv);
    // Both folders are temporary, so the program folder and the user settings vanish when main
    // returns.
    QTemporaryDir folder, settings;
    ProgramFolder::setPath(folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    setNoticeHandler([](const QString &description) {
        std::fprintf(stderr, "fault: %s\n", qPrintable(description));
        std::exit(1);
    });

    TestCluster cluster;
    if (!cluster.error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(cluster.error()));
        return 1;
    }
    // Set in this process's environment, so the helpers started later, which inherit
    // systemEnvironment, find the password file too.
    qputenv("PGPASSFILE", QFile::encodeName(cluster.passwordFile()));

    std::printf("medians of %d rounds (one add, one read each)\n", Rounds);
    setServer(QString());
    measure("local file (SQLite, synchronous=FULL)");
    setServer(cluster.connection(QStringLiteral("pupil")));
    measure("server, Unix socket, pupil (SCRAM password)");
    // The options come from ScoreServer for the pupil, so the connection timed matches what a
    // server operation opens.
    measureConnection(ScoreServer(cluster.connection(QStringLiteral("pupil"))).connectOptions());
    setServer(cluster.connection(QStringLiteral("tarvolo_admin")));
    measure("server, Unix socket, trusted superuser");

    measureLockHeld(cluster);

    // 20 programs at once, each adding 25 rows as a pupil.
    setServer(cluster.connection(QStringLiteral("pupil")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The helpers look for their settings in the folder this process was given, where the pupil's
    // server setting was just written.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    std::vector<std::unique_ptr<QProcess>> adders;
    QElapsedTimer wall;
    wall.start();
    for (int p = 0; p < 20; ++p) {
        auto adder = std::make_unique<QProcess>();
        adder->setProcessEnvironment(environment);
        adder->start(QStringLiteral(TARVOLO_SCORE_HELPER),
                     {QStringLiteral("add-random"), folder.path(), QStringLiteral("25"), QString::number(p)});
        adders.push_back(std::move(adder));
    }
    // A helper counts as failed if it runs past 300 s or exits non-zero; all 20 already run, so
    // the wall time ends with the slowest.
    int failures = 0;
    for (auto &adder : adders)
        if (!adder->waitForFinished(300000) || adder->exitCode() != 0)
            ++failures;
    const double seconds = wall.nsecsElapsed() / 1e9;
    // 500 is 20 helpers times 25 rows; rows of failed helpers are still counted.
    std::printf("20 concurrent adders x 25 rows (pupil): %.2f s, %.0f adds/s%s\n", seconds, 500 / seconds,
                failures ? " (some adders failed)" : "");
    return failures ? 1 : 0;
}
