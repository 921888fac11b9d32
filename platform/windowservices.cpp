/*
 * Adapts the game's window needs to Qt: it turns key events into the game's key codes, shows modal
 * dialogs and message boxes, blocks for timed pauses, forces pending paints, centres windows and
 * builds window icons from picture files. Two function-local statics hold shared state for the
 * whole process. One is the pause observer, which setPauseObserver sets and pause calls. The other
 * is the icon cache, which only sharedIcon fills and which is never emptied.
 */
#include "windowservices.h"

#include "pictureratio.h"
#include "picturereader.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QThread>

namespace WindowServices {

int keyCode(const QKeyEvent *event)
{
    // Plus and minus count only when they come from the numeric keypad; the same keys on the main
    // keyboard give 0.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_Escape:
        return KeyEscape;
    case Qt::Key_Plus:
        return keypad ? KeyAdd : 0;
    case Qt::Key_Minus:
        return keypad ? KeySubtract : 0;
    case Qt::Key_F1:
        return KeyF1;
    default:
        return 0;
    }
}

void showModal(QDialog *window)
{
    window->setWindowModality(Qt::ApplicationModal);
    window->exec();
}

namespace {
// A function-local static exists before its first use, whatever order other statics are built in.
std::function<void(int)> &pauseObserver()
{
    static std::function<void(int)> observer;
    return observer;
}
} // namespace

void setPauseObserver(std::function<void(int)> observer)
{
    pauseObserver() = std::move(observer);
}

void paintPending(QWidget *window)
{
    // The request the window would get at the next turn of the event loop.
    QEvent request(QEvent::UpdateRequest);
    // sendEvent delivers the request at once to the top-level window, so the pending paint happens
    // before this returns instead of at the next event-loop turn.
    QCoreApplication::sendEvent(window->window(), &request);
}

void pause(int milliseconds)
{
    // The observer runs before the sleep, so it sees the screen as it stands while the program
    // waits.
    if (pauseObserver())
        pauseObserver()(milliseconds);
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void centreOnScreen(QWidget *window)
{
    // A window not yet placed on a screen falls back to the primary one; with no screen at all,
    // the window is left where it is.
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame geometry includes the window decorations, so the whole frame is centred in the
    // screen's available area.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void messageOk(QWidget *owner, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.setAccessibleName(caption);
    box.exec();
}

bool askYesNo(QWidget *owner, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::Yes);
    box.setAccessibleName(caption);
    return box.exec() == QMessageBox::Yes;
}

void setClientSize(QWidget *window, int width, int height)
{
    window->resize(width, height);
}

QIcon sharedIcon(const QString &path)
{
    // The cache is keyed by the path text as given, so two spellings of one file give two separate
    // icons.
    static QHash<QString, QIcon> icons;
    auto it = icons.find(path);
    if (it == icons.end()) {
        // Each drawn ratio, read as every picture is; a QIcon given the file
        // name would probe it through every image plugin.
        QIcon icon(PictureReader::pixmap(path, 1));
        // The icon gets the ratio-1 pixmap first and then one pixmap for each high ratio.
        for (const int ratio : PictureRatio::HighRatios)
            icon.addPixmap(PictureReader::pixmap(path, ratio));
        it = icons.insert(path, icon);
    }
    return *it;
}

} // namespace WindowServices
