/*
 * Binds two picture boxes into one focusable control that takes the first face's name, place and
 * focus policy. The pair becomes both faces' focus proxy and forwards key events to whichever face
 * is visible. It also watches both faces and raises an accessibility state change when they swap.
 * A factory, installed once per process, gives screen readers a view of the pair that mirrors the
 * shown face's role, text, checked state and actions, and reports no children.
 */
#include "facepair.h"

#include "pictureboxaccessible.h"
#include "picturebox.h"

#include <QAccessible>
#include <QKeyEvent>

namespace {

// What a screen reader learns of a pair: what it learns of the face shown,
// with the pair's own place and focus.
class FacePairAccessible : public QAccessibleWidget
{
public:
    explicit FacePairAccessible(FacePair *pair) : QAccessibleWidget(pair) {}

    QAccessible::Role role() const override { return shown() ? shown()->role() : QAccessible::Client; }
    QString text(QAccessible::Text t) const override
    {
        return shown() ? shown()->text(t) : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (QAccessibleInterface *face = shown()) {
            const QAccessible::State faceState = face->state();
            state.checkable = faceState.checkable;
            state.checked = faceState.checked;
        }
        return state;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QStringList actionNames() const override
    {
        QAccessibleActionInterface *actions = shownActions();
        return actions ? actions->actionNames() : QStringList();
    }
    void doAction(const QString &actionName) override
    {
        if (QAccessibleActionInterface *actions = shownActions())
            actions->doAction(actionName);
    }
    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        QAccessibleActionInterface *actions = shownActions();
        return actions ? actions->keyBindingsForAction(actionName) : QStringList();
    }

private:
    QAccessibleInterface *shown() const
    {
        return QAccessible::queryAccessibleInterface(static_cast<FacePair *>(widget())->shownFace());
    }
    QAccessibleActionInterface *shownActions() const
    {
        QAccessibleInterface *face = shown();
        return face ? face->actionInterface() : nullptr;
    }
};

QAccessibleInterface *createForPair(const QString &className, QObject *object)
{
    if (className != QLatin1String("FacePair"))
        return nullptr;
    auto *pair = qobject_cast<FacePair *>(object);
    return pair ? new FacePairAccessible(pair) : nullptr;
}

} // namespace

FacePair::FacePair(PictureBox *first, PictureBox *second)
    : QWidget(first->parentWidget()), m_first(first), m_second(second)
{
    // Runs only for the first pair made; the static keeps later pairs from adding the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(createForPair);
        return true;
    }();
    Q_UNUSED(installed);

    setObjectName(first->objectName());
    setGeometry(first->geometry());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(first->focusPolicy());
    for (PictureBox *face : {first, second}) {
        // The focus proxy doubles as the link back. of() finds a face's pair through it, so a face
        // whose proxy is anything else counts as belonging to no pair.
        face->setFocusProxy(this);
        face->installEventFilter(this);
    }
    stackUnder(first);
    show();
}

FacePair *FacePair::of(const QWidget *face)
{
    return face ? qobject_cast<FacePair *>(face->focusProxy()) : nullptr;
}

PictureBox *FacePair::shownFace() const
{
    // The second face wins whenever it is not hidden; the first is the fallback, even when it is
    // hidden too.
    return m_second->isHidden() ? m_first : m_second;
}

bool FacePair::event(QEvent *event)
{
    // The faces draw the focus mark; they learn of the focus here.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        m_first->update();
        m_second->update();
    }
    return QWidget::event(event);
}

bool FacePair::eventFilter(QObject *watched, QEvent *event)
{
    // The faces swapped (the one hidden goes last): to a screen reader the
    // control changed its state.
    if (event->type() == QEvent::HideToParent && watched != shownFace() && QAccessible::isActive()) {
        QAccessible::State changed;
        // Checked and pressed are both flagged as changed, so a reader refreshes either reading of
        // the control.
        changed.checked = true;
        changed.pressed = true;
        QAccessibleStateChangeEvent stateChange(this, changed);
        QAccessible::updateAccessibility(&stateChange);
    }
    return QWidget::eventFilter(watched, event);
}

// Handed straight to the face's handler: a key it leaves goes on from the
// pair to the window, once.
void FacePair::keyPressEvent(QKeyEvent *event)
{
    // Calling event() directly bypasses event filters and the application's delivery, which would
    // otherwise pass an ignored key up from the face as well.
    static_cast<QObject *>(shownFace())->event(event);
}

void FacePair::keyReleaseEvent(QKeyEvent *event)
{
    static_cast<QObject *>(shownFace())->event(event);
}
