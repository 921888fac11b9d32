// Shows the review of a game with a given number of misses on the screen it
// is run on and saves the window's picture, for the README.
//   reviewshot MISSES CAPITALS(0|1) OUT.png
#include "missedgame.h"
#include "programfolder.h"
#include "reviewwindow.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    ProgramFolder::setPath(QStringLiteral(TARVOLO_PROGRAM_FOLDER));
    playGameWithMisses(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]) == QLatin1String("1"));
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    ReviewWindow review(&owner);
    review.show();
    if (!QTest::qWaitForWindowExposed(&review))
        return 1;
    review.missList()->setCurrentRow(2); // a miss highlighted, as when its row is chosen
    QTest::qWait(500);
    return review.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
