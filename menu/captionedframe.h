#pragma once

#include <QColor>
#include <QFont>
#include <QGroupBox>

// A frame with its caption set into the top edge, as the menu and the help
// window group their controls. Its children are placed by hand relative to
// the frame's top-left corner and are clipped by it.
class CaptionedFrame : public QGroupBox
{
    Q_OBJECT

public:
    CaptionedFrame(const QString &caption, const QRect &geometry, const QFont &captionFont,
                   const QColor &backColour, QWidget *parent);

protected:
    // Drawn here rather than by a style sheet, whose style costs the menu's
    // start more than the whole frame is worth.
    void paintEvent(QPaintEvent *event) override;
};
