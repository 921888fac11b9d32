/*
 * Filters a pane's accessible children. Each call rebuilds the list of direct child widgets that
 * are not windows. It drops hidden picture boxes, faces of a pair, and whatever the exposed test
 * rejects. Count, lookup and index all read that same list, so their indices agree.
 */
#include "controlpaneaccessible.h"

#include "facepair.h"
#include "picturebox.h"

ControlPaneAccessible::ControlPaneAccessible(QWidget *pane, QAccessible::Role role, Exposed exposed)
    : QAccessibleWidget(pane, role), m_exposed(std::move(exposed))
{
}

QList<QWidget *> ControlPaneAccessible::exposedChildren() const
{
    QList<QWidget *> shown;
    for (QObject *object : widget()->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow())
            continue;
        const bool face = qobject_cast<PictureBox *>(child) != nullptr;
        if (face && (child->isHidden() || FacePair::of(child)))
            continue;
        if (m_exposed && !m_exposed(child))
            continue;
        shown << child;
    }
    return shown;
}

int ControlPaneAccessible::childCount() const
{
    return int(exposedChildren().size());
}

QAccessibleInterface *ControlPaneAccessible::child(int index) const
{
    const QList<QWidget *> shown = exposedChildren();
    // An index outside the rebuilt list gives null, as can happen when the children changed since
    // the count was read.
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
}

int ControlPaneAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    return int(exposedChildren().indexOf(qobject_cast<QWidget *>(child->object())));
}
