#include "serverwait.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace ServerWait {

namespace {

// What the caller and the worker share. The worker wakes the caller's loop
// only while the caller still waits in it.
struct Meeting
{
    QMutex mutex;
    QEventLoop *waiting = nullptr;
    bool finished = false;
};

// The small window that tells the player the game has not hung.
QDialog *makeWaitingWindow(const QString &waitingFor)
{
    QWidget *front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    auto *window = new QDialog(front, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setObjectName(QStringLiteral("ServerWaitWindow"));
    window->setWindowTitle(QStringLiteral("Tarvolo"));
    auto *layout = new QVBoxLayout(window);
    auto *text = new QLabel(QStringLiteral("Waiting for %1…").arg(waitingFor), window);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumWidth(280);
    text->setMaximumWidth(420);
    auto *busy = new QProgressBar(window);
    busy->setRange(0, 0); // moves for as long as the wait goes on
    busy->setTextVisible(false);
    busy->setAccessibleName(text->text());
    layout->addWidget(text);
    layout->addWidget(busy);
    window->setAccessibleName(text->text());
    window->setAccessibleDescription(QStringLiteral("Tarvolo goes on by itself when the server answers."));
    return window;
}

// Work still going on after its wait gave up. When the program ends, it is
// given a moment to finish, so that it does not run on while the libraries
// it uses are torn down.
struct Stragglers
{
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;
};

Stragglers &stragglers()
{
    static Stragglers *instance = new Stragglers; // outlives every static destructor
    return *instance;
}

void waitForStragglers()
{
    Stragglers &s = stragglers();
    std::unique_lock lock(s.mutex);
    s.done.wait_for(lock, std::chrono::milliseconds(ExitGraceMs), [&s] { return s.running == 0; });
}

} // namespace

bool run(const std::function<void()> &work, int timeLimitMs, const QString &waitingFor)
{
    auto meeting = std::make_shared<Meeting>();
    QEventLoop loop;
    meeting->waiting = &loop;

    static const bool registered = (qAddPostRoutine(waitForStragglers), true);
    Q_UNUSED(registered);
    {
        std::lock_guard lock(stragglers().mutex);
        ++stragglers().running;
    }
    std::thread([work, meeting] {
        work();
        {
            Stragglers &s = stragglers();
            std::lock_guard lock(s.mutex);
            --s.running;
            s.done.notify_all();
        }
        QMutexLocker lock(&meeting->mutex);
        meeting->finished = true;
        if (meeting->waiting)
            QMetaObject::invokeMethod(meeting->waiting, &QEventLoop::quit, Qt::QueuedConnection);
    }).detach();

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeLimitMs);

    QTimer showWindow;
    showWindow.setSingleShot(true);
    QPointer<QDialog> window;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QObject::connect(&showWindow, &QTimer::timeout, &loop, [&window, waitingFor] {
            window = makeWaitingWindow(waitingFor);
            window->show();
        });
        showWindow.start(ShowWindowAfterMs);
    }

    {
        QMutexLocker lock(&meeting->mutex);
        if (meeting->finished)
            meeting->waiting = nullptr;
    }
    if (meeting->waiting)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    bool finished;
    {
        QMutexLocker lock(&meeting->mutex);
        meeting->waiting = nullptr;
        finished = meeting->finished;
    }
    if (window)
        window->close();
    return finished;
}

} // namespace ServerWait
