// tarvolo-assets: makes the game's asset tree and design pictures from the
// vendored map data.
//
//   tarvolo-assets --data <geodata folder> --out <program folder>
//                  [--art <folder for the embedded pictures>] [--preview <png>]

#include "assetgenerator.h"
#include "boardgeometry.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv); // fonts need a GUI application, even offscreen
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Makes Tarvolo's asset tree and design pictures."));
    options.addHelpOption();
    const QCommandLineOption data("data", "Folder of the vendored map data.", "folder");
    const QCommandLineOption out("out", "Program folder to write the asset tree into.", "folder");
    const QCommandLineOption art("art", "Folder to write the embedded design pictures into.", "folder");
    const QCommandLineOption preview("preview", "Also write a picture of the board with its state windows.", "png");
    options.addOptions({data, out, art, preview});
    options.process(app);
    // data is required along with at least one of out, art and preview; otherwise help is shown
    // and the program exits with status 2.
    if (!options.isSet(data) || (!options.isSet(out) && !options.isSet(art) && !options.isSet(preview)))
        options.showHelp(2);

    // Times the whole run, from loading to the last write, for the closing message.
    QElapsedTimer clock;
    clock.start();
    QString error;
    // The data are read and projected once; every requested output is made from this one board.
    const auto board = BoardGeometry::load(options.value(data), &error);
    if (!board) {
        std::fprintf(stderr, "tarvolo-assets: %s\n", qPrintable(error));
        return 1;
    }
    const AssetGenerator generator(std::move(*board));
    // Outputs are written in the order tree, design pictures, preview. An output that was not
    // asked for counts as done, and && stops at the first failure, so error holds that failure's
    // message and the later outputs are not written.
    const bool done = (!options.isSet(out) || generator.writeAssetTree(options.value(out), &error))
        && (!options.isSet(art) || generator.writeDesignPictures(options.value(art), &error))
        && (!options.isSet(preview) || generator.writePreview(options.value(preview), &error));
    if (!done) {
        std::fprintf(stderr, "tarvolo-assets: %s\n", qPrintable(error));
        return 1;
    }
    // Elapsed milliseconds are cast to long long to match %lld.
    std::printf("tarvolo-assets: done in %lld ms\n", static_cast<long long>(clock.elapsed()));
    return 0;
}
