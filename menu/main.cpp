#include "failure.h"
#include "form3.h"
#include "programfolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>
#include <optional>

namespace {

void describeProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tarvolo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVOLO_VERSION));
}

// --help and --version print and end the program; any other argument is an
// error with the usage text. Read before any window exists, so both work
// without a display. Gives the exit status when the program is to end.
std::optional<int> answerArguments(int argc, char *argv[])
{
    QCoreApplication reader(argc, argv);
    describeProgram();
    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("A geography game: learn where the 48 contiguous United States and their capitals lie."));
    // Our own help option: Qt's would also offer --help-all, whose options this
    // program does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits."));
    options.addOption(help);
    const QCommandLineOption version = options.addVersionOption();
    QString error;
    if (!options.parse(reader.arguments()))
        error = options.errorText();
    else if (!options.positionalArguments().isEmpty())
        error = QStringLiteral("Unexpected argument '%1'.").arg(options.positionalArguments().constFirst());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(error), qPrintable(options.helpText()));
        return 2;
    }
    if (options.isSet(help)) {
        std::printf("%s", qPrintable(options.helpText()));
        return 0;
    }
    if (options.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1) {
        if (const std::optional<int> status = answerArguments(argc, argv))
            return *status;
    }

    QApplication app(argc, argv);
    describeProgram();
    // The launcher entry of an installed game, for the desktop's task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARVOLO_APP_ID));
    // Only the menu ends the program; closing a game's window never does.
    app.setQuitOnLastWindowClosed(false);
    if (!ProgramFolder::holdsAssetTree()) {
        QStringList places;
        for (const QString &folder : ProgramFolder::searchedFolders())
            places << QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(folder));
        fatalError(QStringLiteral("The game's pictures and outlines (the folders plain, right, wrong, StatesDown "
                                  "and StatesUp) are missing. Looked in %1.")
                       .arg(places.join(QStringLiteral(" and "))));
    }

    Form3 menu;
    menu.show();
    return app.exec();
}
