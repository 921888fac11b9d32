#pragma once

#include <QIcon>
#include <QString>
#include <functional>

class QDialog;
class QKeyEvent;
class QWidget;

// What the game's windows ask of the window toolkit beyond single widgets.
namespace WindowServices {

// Key codes the game handles.
enum KeyCode : int {
    KeyEnter = 13,
    KeyEscape = 27,
    KeyAdd = 107,      // plus on the numeric keypad
    KeySubtract = 109, // minus on the numeric keypad
    KeyF1 = 112,
};

// The game's code for a key event; 0 for every key the game does not know.
int keyCode(const QKeyEvent *event);

// Shows the window modally over its owner (its parent) and returns when the
// window is hidden or closed.
void showModal(QDialog *window);

// Blocks the user-interface thread: no event is handled meanwhile.
void pause(int milliseconds);
// Called at the start of every pause, with its length; tests use it to look
// at the screen while the program waits. Empty to call nothing.
void setPauseObserver(std::function<void(int)> observer);

// Puts every change of the window that waits to be painted on the screen now,
// hidden controls' changes included (their repaint alone would do nothing).
void paintPending(QWidget *window);

void centreOnScreen(QWidget *window);

// A message box with an OK button.
void messageOk(QWidget *owner, const QString &caption, const QString &text);
// A message box with Yes and No, Yes the default; true for Yes.
bool askYesNo(QWidget *owner, const QString &caption, const QString &text);

// Pins a window's client area to the size of its design.
void setClientSize(QWidget *window, int width, int height);

// A window icon from a picture file, the same icon object for every window
// that shows it: Qt caches the sizes it draws an icon at under the icon's
// identity, so one object per window would cache them once per window.
QIcon sharedIcon(const QString &path);

} // namespace WindowServices
