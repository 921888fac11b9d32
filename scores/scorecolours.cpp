/*
 * Two helpers that change one role of a widget's palette: the background one also turns on
 * automatic filling, and the text one returns early when the text already has that colour.
 */
#include "scorecolours.h"

#include <QPalette>
#include <QWidget>

namespace ScoreColours {

void paintBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without automatic filling, the Window colour is not painted behind a child widget.
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    if (palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace ScoreColours
