#pragma once

#include "menuwords.h"
#include "wordspicture.h"

#include <QColor>
#include <QFont>
#include <QWidget>

// A frame with its caption set into the top edge, as the menu and the help
// window group their controls. Its children are placed by hand relative to
// the frame's top-left corner and are clipped by it. A screen reader sees a
// group named by the caption.
class CaptionedFrame : public QWidget
{
    Q_OBJECT

public:
    CaptionedFrame(const QString &caption, const QRect &geometry, const QFont &captionFont,
                   const QColor &backColour, QWidget *parent);

    QString title() const { return m_title; }
    // Shows the caption from the picture of these words (the same words)
    // rather than from the font.
    void setCaptionWords(const MenuWords::Words &words);

protected:
    // Drawn here rather than by a style: a group box's style measures the
    // caption in its font as soon as the caption is set, and loading that
    // font costs the menu's start more than the whole frame is worth.
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    WordsPicture m_captionPicture;
};
