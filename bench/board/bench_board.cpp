// How the board and the menu compare with a bare window of the same size:
// showing them, answering on the board, and the memory they hold while a game
// runs and after many games, at the scale factors of common screens.
//
//   bench_board                       all figures at QT_SCALE_FACTOR 1, 1.5 and 2
//                                     (spawns itself once per factor)
//   bench_board --here                all figures at the factor of its environment
//   bench_board --memory bare|board|games   peak memory of one run, in kB
//   bench_board --start bare|menu     ms from the start of main until the window is painted
//
// "Shown and painted" ends when the window's first paint is on the display:
// the window has been exposed, its expose has been painted and flushed, and
// (on X11) a round trip to the server has returned, so the server has drawn
// every request sent before it. Run it under a real X server (see README.md);
// the offscreen platform shows windows at almost no cost.
#include "boardfixture.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"

#include "fonts.h"
#include "gamestate.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#ifdef TARVOLO_BENCH_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace {

double medianOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Waits until the display server has carried out everything sent to it so far.
void roundTrip()
{
#ifdef TARVOLO_BENCH_XCB
    if (onX11()) {
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (connection) {
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            return;
        }
    }
#endif
}

// Shows the window and returns once its first paint is on the display.
void showAndWaitUntilPainted(QWidget *window)
{
    window->show();
    QWindow *handle = window->windowHandle();
    // The expose is painted and flushed while it is handled; processEvents
    // returns after that.
    while (!handle->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    roundTrip();
}

// What the timing above counted as painted is what the display shows.
bool displayShows(QWidget *window)
{
    if (!onX11())
        return true;
    const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return drawn.size() == shown.size() && drawn == shown;
}

QDialog *bareWindow()
{
    auto *window = new QDialog;
    window->resize(783, 567);
    return window;
}

QDialog *shownBareWindow()
{
    QDialog *window = bareWindow();
    showAndWaitUntilPainted(window);
    return window;
}

Form1 *shownBoard()
{
    auto *board = new Form1;
    BoardFixture::prepareGame(board, PickStates);
    showAndWaitUntilPainted(board);
    return board;
}

// A player leaving the game running: games started, a few answers, given up,
// and the results window each time, all in one board.
void playAndGiveUp(int games)
{
    Form1 *board = shownBoard();
    BoardFixture fixture;
    for (int g = 0; g < games; ++g) {
        BoardFixture::prepareGame(board, PickStates);
        for (int q = 0; q < 3; ++q) {
            QTest::mouseClick(board->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              fixture.statePoint(board, q % 2 ? game().currentState : (game().currentState + 1) % 48, false));
            QCoreApplication::processEvents();
        }
        QTest::keyClick(board->windowHandle(), Qt::Key_Escape);
        auto *results = new Form2(nullptr);
        showAndWaitUntilPainted(results);
        results->close(); // deletes itself
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

int memoryRun(const QString &which)
{
    if (which == QLatin1String("bare")) {
        shownBareWindow();
        QTest::qWait(200);
    } else if (which == QLatin1String("games")) {
        playAndGiveUp(500);
        QTest::qWait(200);
    } else {
        Form1 *board = shownBoard();
        BoardFixture fixture;
        // Play most of a game, so its pictures and regions are all in use.
        for (int q = 0; q < 40; ++q) {
            QTest::mouseClick(board->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              fixture.statePoint(board, q % 2 ? game().currentState : (game().currentState + 1) % 48, false));
            QCoreApplication::processEvents();
        }
        QTest::qWait(200);
    }
    std::printf("%ld\n", peakMemoryKb());
    return 0;
}

// The time from the start of main until the window's first paint is on the
// display: what a player waits for after starting the program.
int startRun(const QString &which, const QElapsedTimer &sinceMain)
{
    QWidget *window = nullptr;
    if (which == QLatin1String("menu")) {
        window = new Form3; // reads the fonts itself, as the program's start does
    } else {
        window = new QWidget;
        window->resize(609, 472);
    }
    showAndWaitUntilPainted(window);
    std::printf("%.3f\n", sinceMain.nsecsElapsed() / 1e6);
    return 0;
}

// Runs itself with the given arguments at a scale factor, with these
// variables added to its environment; its standard output.
QByteArray runSelf(const QStringList &arguments, const QString &scale, const QProcessEnvironment &added = {})
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!scale.isEmpty())
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    environment.insert(added);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(), arguments);
    run.waitForFinished(600000);
    return run.readAllStandardOutput();
}

// A D-Bus session bus of the benchmark's own, as every desktop session has
// one: a program started without any looks for one to start first, which
// under a bare X server takes part of its start.
class SessionBus
{
public:
    SessionBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                         QStringLiteral("--print-address=1")});
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromLocal8Bit(m_daemon.readLine().trimmed());
    }
    ~SessionBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    // Empty when no bus could be started.
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

struct StartTimes
{
    double bare, menu;
    size_t runs;
};

// Program start until painted, each in a fresh process, the bare window and
// the menu in turn so that the machine's other work falls on both alike.
StartTimes startTimes(int runs, const QProcessEnvironment &added = {})
{
    std::vector<double> bare, menu;
    for (int run = 0; run < runs; ++run) {
        bare.push_back(runSelf({QStringLiteral("--start"), QStringLiteral("bare")}, QString(), added).trimmed().toDouble());
        menu.push_back(runSelf({QStringLiteral("--start"), QStringLiteral("menu")}, QString(), added).trimmed().toDouble());
    }
    return {medianOf(bare), medianOf(menu), size_t(runs)};
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--start") {
        QTemporaryDir settings;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        return startRun(QString::fromLocal8Bit(argv[2]), sinceMain);
    }
    if (argc == 1) {
        // Each factor in a process of its own: Qt reads it once, at start.
        for (const char *scale : {"1", "1.5", "2"}) {
            std::printf("\n== QT_SCALE_FACTOR=%s ==\n", scale);
            std::fflush(stdout);
            std::fputs(runSelf({QStringLiteral("--here")}, QString::fromLatin1(scale)).constData(), stdout);
        }
        return 0;
    }
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    Fonts::install();
    game().leaveStates = true;
    game().leaveNames = true;

    if (argc == 3 && QByteArray(argv[1]) == "--memory")
        return memoryRun(QString::fromLocal8Bit(argv[2]));

    constexpr int Runs = 21;
    // A start is a whole process, whose time moves with everything else the
    // machine does; over 21 the ratio of two medians moved by up to 0.04
    // between runs of the same build.
    constexpr int StartRuns = 61;
    // Warm up both, so the first-use costs of Qt itself fall on neither.
    delete shownBareWindow();
    delete shownBoard();

    std::vector<double> bare, board;
    bool verified = true;
    for (int run = 0; run < Runs; ++run) {
        QDialog *window = nullptr;
        bare.push_back(millisecondsOf([&] { window = shownBareWindow(); }));
        verified = verified && (run > 0 || displayShows(window));
        delete window;
        Form1 *loaded = nullptr;
        board.push_back(millisecondsOf([&] { loaded = shownBoard(); }));
        verified = verified && (run > 0 || displayShows(loaded));
        delete loaded;
    }

    // A press and a release sent straight to the top-level window: it routes them
    // to the shaped state window under the point, and the handler has judged the
    // answer and painted the new prompt when the release returns. (QTest's click
    // also runs the event loop afterwards, which would time the idle work too.)
    const auto clickWindowAt = [](QWindow *window, QPointF point) {
        const QPointF global = window->mapToGlobal(point);
        QMouseEvent press(QEvent::MouseButtonPress, point, point, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, point, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
    };

    // A change is painted when repaint() returns: it paints and flushes at once,
    // together with every other change made before it.
    std::vector<double> labelChange, click;
    {
        QLabel label(QStringLiteral("Arizona"));
        label.resize(243, 21);
        showAndWaitUntilPainted(&label);
        for (int i = 0; i < 200; ++i)
            labelChange.push_back(millisecondsOf([&] {
                label.setText(i % 2 ? QStringLiteral("Wyoming") : QStringLiteral("Arizona"));
                label.repaint();
            }));
            QCoreApplication::processEvents();
    }
    {
        BoardFixture fixture;
        Form1 *loaded = shownBoard();
        for (int game = 0; game < 4; ++game) {
            BoardFixture::prepareGame(loaded, PickStates);
            QCoreApplication::processEvents();
            // 47 answers: the 48th would end the game with its pause.
            for (int q = 0; q < 47; ++q) {
                const int n = q % 3 ? ::game().currentState : (::game().currentState + 1) % 48;
                const QPoint point = fixture.statePoint(loaded, n, false);
                const Integer askedBefore = ::game().questionIndex;
                click.push_back(millisecondsOf([&] { clickWindowAt(loaded->windowHandle(), point); }));
                verified = verified && ::game().questionIndex == askedBefore + 1; // the click was judged
                // The player reads the new prompt while the event loop runs what was left for later.
                QCoreApplication::processEvents();
            }
        }
        // The game clock goes on painting its ticks; it is stopped so that a
        // tick between the two pictures does not count as a paint not shown.
        loaded->Timer1->stop();
        QCoreApplication::processEvents();
        roundTrip();
        verified = verified && displayShows(loaded);
        delete loaded;
    }

    auto peakOf = [&](const char *which) {
        QProcess run;
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), QString::fromLatin1(which)});
        run.waitForFinished(60000);
        return run.readAllStandardOutput().trimmed().toLong();
    };
    const long bareMemory = peakOf("bare");
    const long boardMemory = peakOf("board");
    const long gamesMemory = peakOf("games");

    const StartTimes start = startTimes(StartRuns);
    std::optional<StartTimes> startOnBus;
    {
        const SessionBus bus;
        if (!bus.address().isEmpty()) {
            QProcessEnvironment onBus;
            onBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
            startOnBus = startTimes(StartRuns, onBus);
        }
    }

    const double bareShow = medianOf(bare), boardShow = medianOf(board);
    const double labelMs = medianOf(labelChange), clickMs = medianOf(click);
    std::printf("platform %s, device pixel ratio %.2f; what was timed as painted is on the display: %s\n",
                qPrintable(QGuiApplication::platformName()), qApp->devicePixelRatio(),
                onX11() ? (verified ? "yes" : "NO") : "not checked");
    std::printf("bare window, start to painted     %8.2f ms (median of %zu)\n", start.bare, start.runs);
    std::printf("menu, start to painted            %8.2f ms (median of %zu)  ratio %.2f (target <= 1.2)\n",
                start.menu, start.runs, start.menu / start.bare);
    if (startOnBus) {
        std::printf("  with a session bus: bare window %8.2f ms, menu %.2f ms (medians of %zu)  ratio %.2f\n",
                    startOnBus->bare, startOnBus->menu, startOnBus->runs, startOnBus->menu / startOnBus->bare);
    } else {
        std::printf("  with a session bus: not timed (dbus-daemon did not start)\n");
    }
    std::printf("bare window shown and painted     %8.2f ms (median of %d)\n", bareShow, Runs);
    std::printf("board loaded, shown and painted   %8.2f ms (median of %d)  ratio %.2f (target <= 2.0)\n",
                boardShow, Runs, boardShow / bareShow);
    std::printf("bare label text change + repaint  %8.3f ms (median of %zu)\n", labelMs, labelChange.size());
    std::printf("Pick States click to next prompt  %8.3f ms (median of %zu)  ratio %.2f (target <= 2.0)\n",
                clickMs, click.size(), clickMs / labelMs);
    std::printf("peak memory, bare window          %8ld kB\n", bareMemory);
    std::printf("peak memory, board during a game  %8ld kB  ratio %.2f (target <= 1.5)\n", boardMemory,
                double(boardMemory) / bareMemory);
    std::printf("peak memory, after 500 games      %8ld kB  ratio %.2f (target <= 1.5)\n", gamesMemory,
                double(gamesMemory) / bareMemory);
    return verified ? 0 : 1;
}
