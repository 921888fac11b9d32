#pragma once

#include <QAccessibleWidget>

class PictureBox;

// What a screen reader learns of a picture box: a picture, or a push button
// with a press action, or a check box with its checked state and a toggle
// action. Either action clicks the box as the mouse would.
class PictureBoxAccessible : public QAccessibleWidget
{
public:
    explicit PictureBoxAccessible(PictureBox *box);

    // Makes every picture box answer through this class; called by each box,
    // acts once.
    static void install();

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    PictureBox *box() const;
    QString clickAction() const;
};
