// Pictures of the progress window for the README: a made-up player of three
// weeks (six games a day, every kind, some practice) and a full high-score
// list, the window grabbed to the file given at the screen's scale. Another
// number of days may be given; none shows what a new player sees.
//   progressshot OUT.png [DAYS]
#include "answerhistory.h"
#include "generatedgames.h"
#include "highscorestore.h"
#include "programfolder.h"
#include "progresswindow.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2 && argc != 3)
        return 2;
    const int days = argc == 3 ? atoi(argv[2]) : 21;
    QTemporaryDir folder;
    ProgramFolder::setPath(folder.path());
    for (const char *assets : {"plain", "right", "wrong", "StatesDown", "StatesUp"})
        QFile::link(QStringLiteral(TARVOLO_PROGRAM_FOLDER "/") + QLatin1String(assets), folder.filePath(QLatin1String(assets)));
    HighScoreStore::createIfMissing(folder.filePath(QStringLiteral("highscores.mdb")));
    for (int row = 0; row < HighScoreStore::ListLength; ++row)
        HighScoreStore::addScore(PickStates, QStringLiteral("Player %1").arg(row + 1), 1500 - 60 * row, QStringLiteral("00:01:40"));

    const QString path = folder.filePath(QStringLiteral("progress.sqlite"));
    QDateTime when(QDate(2026, 11, 2), QTime(17, 0), Qt::UTC);
    AnswerHistory history(path);
    QRandomGenerator random(2026);
    for (int day = 0; day < days; ++day) {
        for (int game = 0; game < 6; ++game) {
            const GeneratedGame made = generateGame(random, when.addSecs(game * 1800), day % 3 == 0 && game < 2);
            history.append(made.game, made.record);
        }
        when = when.addDays(1);
    }
    ProgressWindow window(nullptr, path, when.addDays(-1).addSecs(4 * 3600).toMSecsSinceEpoch());
    window.setKind(CardKind::FindByName);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(300);
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
