// A second process for the store tests.
//   scorehelper write FOLDER  adds rows to the Pick States list for ever and
//                             prints each row id once addScore has returned
//   scorehelper lock FILE     holds an exclusive lock on the database until
//                             its standard input closes
#include "failure.h"
#include "highscorestore.h"
#include "programfolder.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "write") == 0)
        return writeForEver(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "lock") == 0)
        return holdLock(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "usage: %s write FOLDER | lock FILE\n", argv[0]);
    return 2;
}
