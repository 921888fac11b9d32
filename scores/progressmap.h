#pragma once

#include "progress.h"
#include "statemapdrawing.h"

#include <QWidget>

// The map of what the player knows of one kind of card: each state filled by
// how likely the player recalls it now, from red (forgotten) through yellow to
// green (known), in grey when never asked, with a legend in the map's lower
// left corner. One state is current: the one under the mouse, else the one
// the arrow keys moved to (from the state most due when the map takes the
// focus; an arrow goes to the nearest state that way). Its
// text, e.g. "Nebraska: 94 % likely, last seen 3 days ago, 7 of 8 right", is
// the map's accessible description and is handed on by currentTextChanged.
class ProgressMap : public QWidget
{
    Q_OBJECT

public:
    static const QColor UnaskedColour;

    explicit ProgressMap(const StateAreas &areas, QWidget *parent = nullptr);

    void setProgress(const Progress &progress, CardKind kind, qint64 now);
    // The fill of a state recalled with this probability.
    static QColor recallColour(double recall);
    QColor stateColour(int state) const;

    int currentState() const { return m_current; }
    void setCurrentState(int state);
    QString currentText() const;
    QString stateText(int state) const;

    // Shows the whole map at this fraction of its size (at most 1), for a
    // screen too small to hold it whole.
    void setZoom(qreal zoom);
    qreal zoom() const { return m_zoom; }
    qreal pictureRatio() const { return m_drawing.pictureRatio(); }

signals:
    void currentTextChanged(const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void showState(int state);
    void drawLegend(QPainter &painter) const;
    int neighbourToward(int from, int dx, int dy) const;

    StateMapDrawing m_drawing;
    Progress m_progress;
    CardKind m_kind = CardKind::FindByName;
    qint64 m_now = 0;
    int m_current = -1; // chosen by the keyboard
    int m_hovered = -1; // under the mouse
    int m_shown = -1;   // the one whose text is told
    qreal m_zoom = 1;
};
