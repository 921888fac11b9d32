#pragma once

#include <QLabel>

// A one-line cell of a high-score list. It keeps the text exactly as stored
// and shows it as plain text on one line: control characters appear as
// replacement symbols, and a text wider than the cell ends in an ellipsis.
class ScoreCell : public QLabel
{
    Q_OBJECT

public:
    explicit ScoreCell(QWidget *parent = nullptr);

    void setCellText(const QString &text);
    QString cellText() const { return m_cellText; }

    // What a cell of the given width shows for a text in the given font.
    static QString displayText(const QString &text, const QFontMetrics &metrics, int width);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refreshShownText();

    QString m_cellText;
};
