#include "hyperlinklabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

HyperlinkLabel::HyperlinkLabel(const QString &text, const QUrl &address, QWidget *parent)
    : QLabel(text, parent), m_address(address), m_opener(&QDesktopServices::openUrl)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    setAccessibleDescription(address.toString());
    setToolTip(address.toString());
    setHighlighted(false);
}

void HyperlinkLabel::setOpener(Opener opener)
{
    m_opener = std::move(opener);
}

void HyperlinkLabel::setHighlighted(bool on)
{
    m_highlighted = on;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, on ? QColor(Qt::cyan) : QColor(Qt::white));
    setPalette(colours);
    QFont look = font();
    look.setUnderline(on);
    setFont(look);
}

void HyperlinkLabel::enterEvent(QEnterEvent *event)
{
    setHighlighted(true);
    QLabel::enterEvent(event);
}

void HyperlinkLabel::leaveEvent(QEvent *event)
{
    setHighlighted(false);
    QLabel::leaveEvent(event);
}

void HyperlinkLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button on the label.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && m_opener)
        m_opener(m_address);
}
