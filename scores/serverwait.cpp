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
#include <memory>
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

} // namespace

bool run(const std::function<void()> &work, int timeLimitMs, const QString &waitingFor)
{
    auto meeting = std::make_shared<Meeting>();
    QEventLoop loop;
    meeting->waiting = &loop;

    std::thread([work, meeting] {
        work();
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
