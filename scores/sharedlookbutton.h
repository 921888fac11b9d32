#pragma once

#include <QPushButton>

// A push button whose face the style draws and caches once for every window
// that shows it in the same colours. The style keeps a button's drawn bevel
// under its palette's identity, and each new window's palette is a new one
// even when its colours are the same: without this every results window would
// leave one more copy of the same "Ok" bevel in the shared picture cache.
class SharedLookButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
