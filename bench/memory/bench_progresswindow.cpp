// Opening the progress window over the history of a player of 10 000 games
// (480 000 answers): from the window's making until its map and its chart
// have been painted, median of 21 openings, the first apart. An optional
// argument sets the number of games instead (at least 100).
#include "answerhistory.h"
#include "generatedgames.h"
#include "highscorestore.h"
#include "programfolder.h"
#include "progressmap.h"
#include "progresswindow.h"

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Counts the paints of the widgets it watches.
class PaintWatch : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int games = argc == 2 ? std::max(100, atoi(argv[1])) : 10000;
    QTemporaryDir folder;
    ProgramFolder::setPath(folder.path());
    for (const char *assets : {"plain", "right", "wrong", "StatesDown", "StatesUp"})
        QFile::link(QStringLiteral(TARVOLO_PROGRAM_FOLDER "/") + QLatin1String(assets), folder.filePath(QLatin1String(assets)));
    HighScoreStore::createIfMissing(folder.filePath(QStringLiteral("highscores.mdb")));

    const QString path = folder.filePath(QStringLiteral("progress.sqlite"));
    QDateTime when(QDate(2023, 1, 1), QTime(16, 0), Qt::UTC);
    {
        AnswerHistory history(path);
        QRandomGenerator random(5150);
        // Ten games a day, an hour apart.
        for (int i = 0; i < games; ++i) {
            const GeneratedGame made = generateGame(random, when, true);
            if (!history.append(made.game, made.record)) {
                std::fprintf(stderr, "%s\n", qPrintable(history.errorString()));
                return 1;
            }
            when = when.addSecs(when.time().hour() == 1 ? 15 * 3600 : 3600);
        }
    }
    const qint64 now = when.toMSecsSinceEpoch();

    std::vector<double> openings;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer timer;
        timer.start();
        ProgressWindow window(nullptr, path, now);
        PaintWatch mapPaints, chartPaints;
        window.map()->installEventFilter(&mapPaints);
        window.chart()->viewport()->installEventFilter(&chartPaints);
        window.show();
        while (mapPaints.paints == 0 || chartPaints.paints == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        openings.push_back(timer.nsecsElapsed() / 1e6);
        if (!window.showsProgress()) {
            std::fprintf(stderr, "the window shows no progress\n");
            return 1;
        }
    }
    const double first = openings.front();
    std::sort(openings.begin(), openings.end());
    std::printf("progress window over %d games, made until painted: median %.1f ms (first %.1f ms, fastest %.1f ms, slowest %.1f ms)\n",
                games, openings[openings.size() / 2], first, openings.front(), openings.back());
    return 0;
}
