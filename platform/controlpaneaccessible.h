#pragma once

#include <QAccessibleWidget>
#include <functional>

// What a screen reader learns of a window or group of controls: its children
// as usual, less those it has no use for: a face hidden by its pair's other
// face, both faces of a pair (the pair stands for them), and whatever else
// the window says is empty.
class ControlPaneAccessible : public QAccessibleWidget
{
public:
    using Exposed = std::function<bool(const QWidget *child)>;

    ControlPaneAccessible(QWidget *pane, QAccessible::Role role, Exposed exposed = {});

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QList<QWidget *> exposedChildren() const;

    Exposed m_exposed;
};
