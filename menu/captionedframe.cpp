#include "captionedframe.h"

#include "controlpaneaccessible.h"
#include "fonts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {
const QColor edgeColour(255, 255, 255, 170);

// The edge colour laid on a colour, worked out once rather than blended at
// every paint: the painter starts threads of its own for its first blended
// fill, which would fall in the first paint of every window with a frame.
QColor laidOn(const QColor &under)
{
    const auto mix = [alpha = edgeColour.alpha()](int edge, int below) {
        return (edge * alpha + below * (255 - alpha) + 127) / 255;
    };
    return QColor(mix(edgeColour.red(), under.red()), mix(edgeColour.green(), under.green()),
                  mix(edgeColour.blue(), under.blue()));
}
// The caption starts this far from the frame's left edge and has this much
// of the frame's colour on either side of its text.
constexpr int captionLeft = 7;
constexpr int captionPadding = 4;

QAccessibleInterface *groupForFrame(const QString &className, QObject *object)
{
    if (className == QLatin1String("CaptionedFrame") && object && object->isWidgetType())
        return new ControlPaneAccessible(static_cast<QWidget *>(object), QAccessible::Grouping);
    return nullptr;
}
} // namespace

CaptionedFrame::CaptionedFrame(const QString &caption, const QRect &geometry, const QFont &captionFont,
                               const QColor &backColour, QWidget *parent)
    : QWidget(parent), m_title(caption)
{
    static bool groupsInstalled = false;
    if (!groupsInstalled) {
        QAccessible::installFactory(groupForFrame);
        groupsInstalled = true;
    }
    setFont(captionFont);
    setGeometry(geometry);
    setAccessibleName(caption);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, backColour);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
}

void CaptionedFrame::setCaptionWords(const MenuWords::Words &words)
{
    m_captionPicture = WordsPicture(words);
    update();
}

void CaptionedFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage picture = m_captionPicture.forWidget(*this);
    if (picture.isNull())
        Fonts::install();
    const QSize words = picture.isNull() ? QSize(fontMetrics().horizontalAdvance(m_title), fontMetrics().height())
                                         : picture.deviceIndependentSize().toSize();
    // The edge runs through the middle of the caption, which sits on the frame's colour.
    const int halfCaption = words.height() / 2;
    // Four bands, so that a thin line still shows at every scale; the edge
    // sits on the frame's own colour.
    const QColor edge = laidOn(palette().window().color());
    const int w = width(), h = height();
    for (const QRect &band : {QRect(0, halfCaption, w, 1), QRect(0, h - 1, w, 1),
                              QRect(0, halfCaption + 1, 1, h - halfCaption - 2),
                              QRect(w - 1, halfCaption + 1, 1, h - halfCaption - 2)})
        painter.fillRect(band, edge);
    const QRect caption(captionLeft, 0, words.width() + 2 * captionPadding, words.height());
    painter.fillRect(caption, palette().window());
    const QRect wordsBox = caption.adjusted(captionPadding, 0, -captionPadding, 0);
    if (!picture.isNull()) {
        painter.drawImage(wordsBox.topLeft(), picture);
        return;
    }
    painter.setPen(palette().windowText().color());
    painter.drawText(wordsBox, Qt::AlignLeft | Qt::AlignVCenter, m_title);
}
