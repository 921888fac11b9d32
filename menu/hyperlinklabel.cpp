/*
 * Turns a lettered label into a link. Entering and leaving the label swap its words between the
 * two looks given at construction. A left press followed by a left release inside the label hands
 * the address to the opener, which is the desktop's URL opener until setOpener replaces it.
 */
#include "hyperlinklabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

HyperlinkLabel::HyperlinkLabel(const MenuWords::Words &words, const MenuWords::Words &highlighted,
                               const QUrl &address, QWidget *parent)
    : LetteredLabel(words, parent), m_words(words), m_highlightedWords(highlighted), m_address(address),
      m_opener(&QDesktopServices::openUrl)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text());
    setAccessibleDescription(address.toString());
    setToolTip(address.toString());
}

void HyperlinkLabel::setOpener(Opener opener)
{
    m_opener = std::move(opener);
}

void HyperlinkLabel::setHighlighted(bool on)
{
    m_highlighted = on;
    setWords(on ? m_highlightedWords : m_words);
}

void HyperlinkLabel::enterEvent(QEnterEvent *event)
{
    setHighlighted(true);
    LetteredLabel::enterEvent(event);
}

void HyperlinkLabel::leaveEvent(QEvent *event)
{
    setHighlighted(false);
    LetteredLabel::leaveEvent(event);
}

void HyperlinkLabel::mousePressEvent(QMouseEvent *event)
{
    // A press of any other button clears the flag, so a right press followed by a left release
    // opens nothing.
    m_pressed = event->button() == Qt::LeftButton;
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button on the label.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared on every release, so a later release without a fresh press never opens the address.
    m_pressed = false;
    if (click && m_opener)
        m_opener(m_address);
}
