/*
 * Gives each PictureBox a screen-reader interface whose role, state, actions and key bindings
 * follow the box's Role and PressKeys. The PictureBox constructor calls install(), which registers
 * the factory with QAccessible once. Action names, doAction and key bindings all hang on
 * clickAction(), so the listed action, what it does and its keys stay matched.
 */
#include "pictureboxaccessible.h"

#include "picturebox.h"

namespace {

QAccessibleInterface *createForPictureBox(const QString &className, QObject *object)
{
    // The class-name check turns away other widgets before any cast, and the cast still returns
    // null for an object of another type.
    if (className != QLatin1String("PictureBox"))
        return nullptr;
    auto *box = qobject_cast<PictureBox *>(object);
    return box ? new PictureBoxAccessible(box) : nullptr;
}

} // namespace

PictureBoxAccessible::PictureBoxAccessible(PictureBox *box)
    : QAccessibleWidget(box)
{
}

void PictureBoxAccessible::install()
{
    // A function-local static runs the lambda once, so every box may call install() while the
    // factory is registered only the first time.
    static const bool installed = [] {
        QAccessible::installFactory(createForPictureBox);
        return true;
    }();
    Q_UNUSED(installed);
}

PictureBox *PictureBoxAccessible::box() const
{
    // The factory builds this interface only for PictureBox objects, so the cast holds for those.
    return static_cast<PictureBox *>(widget());
}

QAccessible::Role PictureBoxAccessible::role() const
{
    switch (box()->role()) {
    case PictureBox::Role::Button:
        return QAccessible::Button;
    case PictureBox::Role::CheckBox:
        return QAccessible::CheckBox;
    case PictureBox::Role::Picture:
        break;
    }
    // A picture that holds other controls (the map, the name plate) is their pane.
    const bool holdsControls = !box()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
    return holdsControls ? QAccessible::Pane : QAccessible::Graphic;
}

QAccessible::State PictureBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (box()->role() == PictureBox::Role::CheckBox) {
        state.checkable = true;
        state.checked = box()->isChecked();
    }
    return state;
}

// The action a click stands for; none for a plain picture.
QString PictureBoxAccessible::clickAction() const
{
    switch (box()->role()) {
    case PictureBox::Role::Button:
        return pressAction();
    case PictureBox::Role::CheckBox:
        return toggleAction();
    case PictureBox::Role::Picture:
        break;
    }
    return QString();
}

QStringList PictureBoxAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    const QString click = clickAction();
    // A disabled box lists no click action, and doAction turns the name away without clicking.
    if (!click.isEmpty() && box()->isEnabled())
        names.prepend(click);
    return names;
}

void PictureBoxAccessible::doAction(const QString &actionName)
{
    if (!actionName.isEmpty() && actionName == clickAction()) {
        if (box()->isEnabled() && box()->isVisible())
            box()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList PictureBoxAccessible::keyBindingsForAction(const QString &actionName) const
{
    // An empty name never matches, because a plain picture's click action is empty. Return is
    // listed only where Enter also presses the box.
    if (actionName.isEmpty() || actionName != clickAction())
        return QAccessibleWidget::keyBindingsForAction(actionName);
    switch (box()->pressKeys()) {
    case PictureBox::PressKeys::None:
        break;
    case PictureBox::PressKeys::Space:
        return {QStringLiteral("Space")};
    case PictureBox::PressKeys::SpaceOrEnter:
        return {QStringLiteral("Space"), QStringLiteral("Return")};
    }
    return {};
}
