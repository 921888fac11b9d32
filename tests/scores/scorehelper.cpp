// A second process for the store tests.
//   scorehelper write FOLDER  adds rows to the Pick States list for ever and
//                             prints each row id once addScore has returned
//   scorehelper lock FILE     holds an exclusive lock on the database until
//                             its standard input closes
//   scorehelper add-random FOLDER COUNT SEED
//                             adds COUNT random scores to the Pick States list
//                             wherever the settings put it, one line "key score
//                             name" per add once it has returned
//   scorehelper add-and-read FOLDER NAME SCORE
//                             begins a game, adds one row, then prints the
//                             names of the rows the list marks new
//   The last two use FOLDER as the program folder and exit with 3 if the
//   player would have been told of a fault.
#include "failure.h"
#include "highscorestore.h"
#include "notice.h"
#include "programfolder.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int writeForEver(const QString &folder)
{
    ProgramFolder::setPath(folder);
    for (Long i = 0;; ++i) {
        const qint64 rowId = HighScoreStore::addScore(PickStates, QStringLiteral("writer %1").arg(i), i,
                                                      QStringLiteral("00:%1").arg(i % 60, 2, 10, QLatin1Char('0')));
        std::printf("%lld\n", static_cast<long long>(rowId));
        std::fflush(stdout);
        // A transaction that rewrites every row, between the appends.
        if (i % 8 == 7)
            HighScoreStore::markScoresOld(PickStates);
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

bool noticeShown = false;

void reportNotices()
{
    setNoticeHandler([](const QString &description) {
        noticeShown = true;
        std::fprintf(stderr, "notice: %s\n", qPrintable(description));
    });
}

int addRandom(int count, quint32 seed)
{
    reportNotices();
    QRandomGenerator random(seed);
    for (int i = 0; i < count; ++i) {
        // A narrow range, so that many scores tie at the edge of the list.
        const Long score = static_cast<Long>(random.bounded(40));
        const QString name = QStringLiteral("s%1-%2").arg(seed).arg(i);
        const qint64 key = HighScoreStore::addScore(PickStates, name, score, QStringLiteral("00:01:00"));
        std::printf("%lld %d %s\n", static_cast<long long>(key), static_cast<int>(score), qPrintable(name));
        std::fflush(stdout);
    }
    return noticeShown ? 3 : 0;
}

int addAndRead(const QString &name, Long score)
{
    reportNotices();
    HighScoreStore::markScoresOld(PickStates);
    HighScoreStore::addScore(PickStates, name, score, QStringLiteral("00:01:00"));
    for (const ScoreRow &row : HighScoreStore::readScoreList(PickStates))
        if (row.isNew)
            std::printf("%s\n", qPrintable(row.name));
    return noticeShown ? 3 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "write") == 0)
        return writeForEver(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "lock") == 0)
        return holdLock(QString::fromLocal8Bit(argv[2]));
    if (argc == 5 && std::strcmp(argv[1], "add-random") == 0) {
        ProgramFolder::setPath(QString::fromLocal8Bit(argv[2]));
        return addRandom(std::atoi(argv[3]), static_cast<quint32>(std::strtoul(argv[4], nullptr, 10)));
    }
    if (argc == 5 && std::strcmp(argv[1], "add-and-read") == 0) {
        ProgramFolder::setPath(QString::fromLocal8Bit(argv[2]));
        return addAndRead(QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    }
    std::fprintf(stderr, "usage: %s write FOLDER | lock FILE | add-random FOLDER COUNT SEED | "
                         "add-and-read FOLDER NAME SCORE\n",
                 argv[0]);
    return 2;
}
