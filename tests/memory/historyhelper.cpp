// A second process for the answer history tests.
//   historyhelper write FILE  appends generated games with answers for ever and prints each
//                             game's start (milliseconds) once append has
//                             returned; each game's score is its number of answers
//   historyhelper lock FILE   holds an exclusive lock on FILE until its
//                             standard input closes
#include "answerhistory.h"
#include "generatedgames.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstring>
#include <algorithm>

namespace {

int writeForEver(const QString &file)
{
    AnswerHistory history(file);
    QRandomGenerator random(QRandomGenerator::system()->generate());
    qint64 startedAt = 0;
    for (;;) {
        // Each game starts a millisecond after the one before at least: its start names it.
        startedAt = std::max(QDateTime::currentMSecsSinceEpoch(), startedAt + 1);
        GeneratedGame made = generateGame(random, QDateTime::fromMSecsSinceEpoch(startedAt, Qt::UTC));
        // A game without answers is not kept at all.
        if (made.record.answers.isEmpty())
            continue;
        made.game.score = Long(made.record.answers.size());
        if (!history.append(made.game, made.record)) {
            std::fprintf(stderr, "%s\n", qPrintable(history.errorString()));
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(made.game.startedAt.toMSecsSinceEpoch()));
        std::fflush(stdout);
    }
}

int holdLock(const QString &file)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    database.setDatabaseName(file);
    if (!database.open() || !QSqlQuery(database).exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        std::fprintf(stderr, "cannot lock: %s\n", qPrintable(database.lastError().text()));
        return 1;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "write") == 0)
        return writeForEver(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "lock") == 0)
        return holdLock(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "usage: %s write FILE | lock FILE\n", argv[0]);
    return 2;
}
