// tarvolo-icons: draws the program's icons for an installation, in the
// desktop's icon-theme layout, from the same design as the window icon.
//
//   tarvolo-icons --data <geodata folder> --out <folder> --name <icon name>
//
// writes <folder>/hicolor/<n>x<n>/apps/<icon name>.png for every size the
// desktop asks for, and <folder>/hicolor/scalable/apps/<icon name>.svg.

#include "appicon.h"
#include "assetgenerator.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

namespace {

constexpr int Sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool save(const QString &path, const QByteArray &bytes, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Draws Tarvolo's icons for an installation."));
    options.addHelpOption();
    const QCommandLineOption data("data", "Folder of the vendored map data.", "folder");
    const QCommandLineOption out("out", "Folder to write the hicolor icon tree into.", "folder");
    const QCommandLineOption name("name", "The icons' file name, without extension.", "name");
    options.addOptions({data, out, name});
    options.process(app);
    if (!options.isSet(data) || !options.isSet(out) || !options.isSet(name))
        options.showHelp(2);

    QString error;
    auto board = BoardGeometry::load(options.value(data), &error);
    if (!board) {
        std::fprintf(stderr, "tarvolo-icons: %s\n", qPrintable(error));
        return 1;
    }
    // The board as the game shows it, states snapped onto their windows.
    const AssetGenerator generator(std::move(*board));
    const QDir theme(QDir(options.value(out)).filePath(QStringLiteral("hicolor")));
    const QString file = options.value(name);
    bool saved = save(theme.filePath(QStringLiteral("scalable/apps/%1.svg").arg(file)),
                      AppIcon::svg(generator.board()), &error);
    for (const int size : Sizes)
        saved = saved
            && save(theme.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(file)),
                    png(AppIcon::image(generator.board(), size)), &error);
    if (!saved) {
        std::fprintf(stderr, "tarvolo-icons: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
