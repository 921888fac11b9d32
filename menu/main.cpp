#include "failure.h"
#include "form3.h"
#include "programfolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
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

// The displays the environment names, for the player who has none.
QString displaysTried()
{
    QStringList tried;
    for (const char *variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            tried << QStringLiteral("%1=\"%2\"").arg(QLatin1String(variable), QString::fromLocal8Bit(value));
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        tried << QStringLiteral("QT_QPA_PLATFORM=\"%1\"").arg(QString::fromLocal8Bit(platform));
    if (tried.isEmpty())
        return QStringLiteral("Neither DISPLAY nor WAYLAND_DISPLAY is set.");
    return QStringLiteral("It tried %1, and no display answered there.").arg(tried.join(QStringLiteral(", ")));
}

// Qt ends a program whose display cannot be opened with advice to reinstall
// it and an abort. While the application is made, that end is replaced by a
// plain word to the player and status 1; Qt's warnings about the attempt are
// held back and passed on only when a display was found after all.
class DisplayCheck
{
public:
    DisplayCheck() { s_previous = qInstallMessageHandler(handle); }
    ~DisplayCheck()
    {
        qInstallMessageHandler(s_previous);
        for (const auto &[type, text] : std::as_const(s_held))
            s_previous(type, QMessageLogContext(), text);
        s_held.clear();
    }
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type != QtFatalMsg) {
            s_held.append({type, text});
            return;
        }
        if (!text.contains(QLatin1String("platform plugin"))) {
            s_previous(type, context, text);
            return;
        }
        const QString message = QStringLiteral("Tarvolo needs a graphical display (an X11 or Wayland desktop "
                                               "session), and none could be opened. %1\n")
                                    .arg(displaysTried());
        std::fputs(qPrintable(message), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QList<std::pair<QtMsgType, QString>> s_held;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1) {
        if (const std::optional<int> status = answerArguments(argc, argv))
            return *status;
    }

    std::optional<DisplayCheck> displayCheck(std::in_place);
    QApplication app(argc, argv);
    displayCheck.reset();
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
