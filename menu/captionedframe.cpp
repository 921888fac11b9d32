#include "captionedframe.h"

#include <QPainter>

namespace {
const QColor edgeColour(255, 255, 255, 170);
// The caption starts this far from the frame's left edge and has this much
// of the frame's colour on either side of its text.
constexpr int captionLeft = 7;
constexpr int captionPadding = 4;
} // namespace

CaptionedFrame::CaptionedFrame(const QString &caption, const QRect &geometry, const QFont &captionFont,
                               const QColor &backColour, QWidget *parent)
    : QGroupBox(parent)
{
    // The font first: a caption set before it would be measured in the
    // application's default font, loading that font for nothing.
    setFont(captionFont);
    setTitle(caption);
    setGeometry(geometry);
    setAccessibleName(caption);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, backColour);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
}

void CaptionedFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The edge runs through the middle of the caption, which sits on the frame's colour.
    const int halfCaption = metrics.height() / 2;
    // Four bands that do not overlap, so that the translucent edge is even at
    // the corners, and a thin line still shows at every scale.
    const int w = width(), h = height();
    for (const QRect &band : {QRect(0, halfCaption, w, 1), QRect(0, h - 1, w, 1),
                              QRect(0, halfCaption + 1, 1, h - halfCaption - 2),
                              QRect(w - 1, halfCaption + 1, 1, h - halfCaption - 2)})
        painter.fillRect(band, edgeColour);
    const QRect caption(captionLeft, 0, metrics.horizontalAdvance(title()) + 2 * captionPadding, metrics.height());
    painter.fillRect(caption, palette().window());
    painter.setPen(palette().windowText().color());
    painter.drawText(caption.adjusted(captionPadding, 0, -captionPadding, 0), Qt::AlignLeft | Qt::AlignVCenter, title());
}
