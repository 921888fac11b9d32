// Puts an empty high-score file, with its three tables, into the given folder
// unless one is there already; an existing file is never touched.
#include "highscorestore.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    HighScoreStore::createIfMissing(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("highscores.mdb")));
    return 0;
}
