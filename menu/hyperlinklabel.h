#pragma once

#include "letteredlabel.h"

#include <QUrl>
#include <functional>

// A label that opens a web address when clicked. Under the mouse its words
// turn cyan and underlined, so it reads as a link.
class HyperlinkLabel : public LetteredLabel
{
    Q_OBJECT

public:
    // Opens the address; the desktop's browser unless replaced (tests do).
    using Opener = std::function<bool(const QUrl &)>;

    // The words as they show, and as they show under the mouse.
    HyperlinkLabel(const MenuWords::Words &words, const MenuWords::Words &highlighted, const QUrl &address,
                   QWidget *parent = nullptr);

    QUrl address() const { return m_address; }
    void setOpener(Opener opener);
    bool isHighlighted() const { return m_highlighted; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHighlighted(bool on);

    const MenuWords::Words &m_words;
    const MenuWords::Words &m_highlightedWords;
    QUrl m_address;
    Opener m_opener;
    bool m_highlighted = false;
    bool m_pressed = false;
};
