/*
 * ScoreCell keeps the stored text in m_cellText and shows a derived copy on one line. Each change
 * to the text, the cell's size or its font runs refreshShownText, which rebuilds the shown copy
 * through displayText.
 */
#include "scorecell.h"

#include <QEvent>
#include <QFontMetrics>

namespace {
constexpr QChar ReplacementSymbol(0xFFFD);

// Line breaks, tabs and other controls would break the row or show nothing.
bool breaksOneLine(QChar c)
{
    // Tabs and newlines fall under Other_Control; the line and paragraph separators are a category
    // of their own, so they are tested by name.
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}
} // namespace

ScoreCell::ScoreCell(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ScoreCell::setCellText(const QString &text)
{
    m_cellText = text;
    refreshShownText();
}

QString ScoreCell::displayText(const QString &text, const QFontMetrics &metrics, int width)
{
    QString oneLine = text;
    // Each character is swapped one for one, so a text of 10 characters still has 10 after the
    // swap.
    for (QChar &c : oneLine)
        if (breaksOneLine(c))
            c = ReplacementSymbol;
    return metrics.elidedText(oneLine, Qt::ElideRight, width);
}

void ScoreCell::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refreshShownText();
}

void ScoreCell::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        refreshShownText();
}

void ScoreCell::refreshShownText()
{
    // contentsRect() leaves out margins and frame, so the ellipsis falls inside the visible area.
    const QString shown = displayText(m_cellText, fontMetrics(), contentsRect().width());
    // setText runs only when the shown text changes, so a resize that leaves it as it was does not
    // set it again.
    if (shown != text())
        setText(shown);
}
