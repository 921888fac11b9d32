// A program that reads pictures ahead and ends at once, while the reading is
// still under way: with an event loop that quits at its first turn, or
// without ever running one.
// usage: readaheadexit FOLDER exec|return
#include "pictureratio.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QStringList pictures;
    for (QDirIterator it(QString::fromLocal8Bit(argv[1]), {QStringLiteral("*.png")}, QDir::Files); it.hasNext();)
        pictures << it.next();
    if (pictures.isEmpty())
        return 3;
    PictureRatio::readAhead(pictures, 2);
    // Long enough for the reading to be under way, far too short for it to end.
    QThread::msleep(20);
    if (qstrcmp(argv[2], "exec") != 0)
        return 0;
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
