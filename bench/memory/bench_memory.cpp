// The answer history of a player of 10 000 games (480 000 answers): what the
// progress window needs from it on opening, the append at the end of a game,
// the replay of every answer, and the memory these take. An optional argument
// sets the number of games instead (at least 600).
#include "answerhistory.h"
#include "generatedgames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int Games = 10000;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A line of /proc/self/status in kilobytes: VmRSS now, VmHWM the peak.
long statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}

void fail(const AnswerHistory &history)
{
    std::fprintf(stderr, "%s\n", qPrintable(history.errorString()));
    std::exit(1);
}

// What the progress window shows: the headline, every card's text and the
// due cards of every kind.
int summarise(const Progress &progress, qint64 now)
{
    int size = int(progress.headline(now).size());
    for (int index = 0; index < CardCount; ++index)
        size += int(progress.cardText(Card::fromIndex(index), now).size());
    for (int kind = 0; kind < CardKindCount; ++kind)
        size += int(progress.dueCards(now, static_cast<CardKind>(kind)).size());
    return size + int(progress.dueCards(now).size());
}

// In a fresh process, as the program when the player first opens the window
// or ends the first game of a run: the file opened, read and summarised (or
// a game appended), with the memory that takes.
int firstUse(const QString &mode, const QString &path)
{
    AnswerHistory history(path);
    const long before = statusKilobytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    int shown = 0;
    if (mode == QLatin1String("--open")) {
        Progress progress;
        QList<PlayedGame> games;
        if (!history.read(progress) || !history.readGames(games))
            fail(history);
        shown = summarise(progress, now) + int(games.size());
    } else {
        QRandomGenerator random(77);
        const GeneratedGame made = generateGame(random, QDateTime::currentDateTimeUtc(), true);
        if (!history.append(made.game, made.record))
            fail(history);
        shown = 1;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("%s in a fresh process: %7.2f ms, %ld kB more memory (peak of the process %ld kB)\n",
                mode == QLatin1String("--open") ? "first opening  " : "first append   ", ms,
                statusKilobytes("VmRSS:") - before, statusKilobytes("VmHWM:"));
    return shown > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 3)
        return firstUse(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (argc == 2)
        Games = std::max(600, atoi(argv[1]));
    QTemporaryDir folder;
    AnswerHistory history(folder.filePath(QStringLiteral("progress.sqlite")));
    QRandomGenerator random(5150);
    // Ten games a day, an hour apart, over 1000 days.
    QDateTime when(QDate(2023, 1, 1), QTime(16, 0), Qt::UTC);
    const auto nextGame = [&] {
        GeneratedGame made = generateGame(random, when, true);
        when = when.addSecs(made.record.answers.size() == 0 ? 0 : 3600);
        if (when.time().hour() == 2)
            when = when.addSecs(14 * 3600);
        return made;
    };

    QElapsedTimer timer;
    timer.start();
    std::vector<double> appends;
    for (int i = 0; i < Games; ++i) {
        const GeneratedGame made = nextGame();
        QElapsedTimer one;
        one.start();
        if (!history.append(made.game, made.record))
            fail(history);
        appends.push_back(one.nsecsElapsed() / 1e6);
    }
    std::printf("history of %d games written in %.1f s, %.1f MB\n", Games, timer.elapsed() / 1000.0,
                QFileInfo(history.path()).size() / 1e6);
    std::printf("end-of-game append, median of all %d:       %7.2f ms\n", Games, median(appends));
    std::vector<double> lastAppends(appends.end() - 500, appends.end());
    std::printf("end-of-game append, median of the last 500: %7.2f ms\n", median(lastAppends));

    const qint64 now = when.toMSecsSinceEpoch();
    const long before = statusKilobytes("VmRSS:");
    std::vector<double> opens, gameReads;
    int shown = 0;
    for (int i = 0; i < 51; ++i) {
        timer.start();
        Progress progress;
        if (!history.read(progress))
            fail(history);
        shown += summarise(progress, now);
        opens.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        QList<PlayedGame> games;
        if (!history.readGames(games))
            fail(history);
        shown += int(games.size());
        gameReads.push_back(timer.nsecsElapsed() / 1e6);
    }
    const long afterOpens = statusKilobytes("VmRSS:");
    std::printf("kept memories read and summarised, median:   %7.2f ms   (first %.2f ms)\n", median(opens), opens[0]);
    std::printf("every game read (for the chart), median:     %7.2f ms\n", median(gameReads));

    std::vector<double> replays;
    Progress replayed;
    for (int i = 0; i < 5; ++i) {
        timer.start();
        if (!history.replay(replayed))
            fail(history);
        replays.push_back(timer.nsecsElapsed() / 1e6);
    }
    Progress kept;
    history.read(kept);
    std::printf("every answer replayed instead, median:       %7.2f ms   (kept equals replayed: %s)\n",
                median(replays), kept == replayed ? "yes" : "NO");
    std::printf("memory: %ld kB more after reading it all 51 times\n", afterOpens - before);
    // A fresh process each, so that the engine's loading counts too.
    std::fflush(stdout);
    for (const char *mode : {"--open", "--append"})
        for (int i = 0; i < 3; ++i)
            QProcess::execute(QCoreApplication::applicationFilePath(), {QLatin1String(mode), history.path()});
    return shown > 0 ? 0 : 1;
}
