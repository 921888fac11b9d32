#include "captionedframe.h"

CaptionedFrame::CaptionedFrame(const QString &caption, const QRect &geometry, const QFont &captionFont,
                               const QColor &backColour, QWidget *parent)
    : QGroupBox(caption, parent)
{
    setGeometry(geometry);
    setFont(captionFont);
    setAccessibleName(caption);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, backColour);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    // The edge runs through the middle of the caption, which sits on the frame's colour.
    const int halfCaption = QFontMetrics(captionFont).height() / 2;
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid rgba(255, 255, 255, 170); margin-top: %1px;"
                                 " background-color: %2; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0 2px;"
                                 " color: white; background-color: %2; }")
                      .arg(halfCaption)
                      .arg(backColour.name()));
}
