#pragma once

#include "answerrecord.h"
#include "labellayout.h"
#include "stateareas.h"

#include <QPixmap>
#include <QWidget>

// The map of a game's misses at the board's scale: every missed state filled
// red and labelled (with its capital and star when capitals were played), the
// states answered right in a calm tone, and each wrong map click an arrow from
// the state clicked to the state asked. One miss can be highlighted.
class ReviewMap : public QWidget
{
    Q_OBJECT

public:
    ReviewMap(const StateAreas &areas, const AnswerRecord &record, bool capitals, QWidget *parent = nullptr);

    static const QColor MissedColour;
    static const QColor RightColour;
    static const QColor ArrowColour;

    // Highlights the miss at this place in the record's misses; -1 for none.
    void setHighlighted(int miss);
    int highlighted() const { return m_highlighted; }

    const QList<LabelLayout::Placement> &labels() const { return m_labels; }
    // Where an arrow leaves the state clicked and where it points, in map pixels.
    QLineF arrow(int miss) const;

    // The screen ratio the map and star pictures were read for.
    qreal pictureRatio() const { return m_pictureRatio; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void readPictures();
    QString labelText(int n) const;
    QSize labelSize(int n) const;
    void drawArrow(QPainter &painter, const QLineF &line, const QColor &colour, qreal width) const;
    void drawLabel(QPainter &painter, const LabelLayout::Placement &label) const;
    QPainterPath outline(int n) const;

    const StateAreas &m_areas;
    QList<RecordedAnswer> m_misses;
    QList<int> m_missedStates;
    QList<int> m_rightStates;
    bool m_capitals;
    QPixmap m_map;
    QPixmap m_star;
    qreal m_pictureRatio = 0;
    QList<LabelLayout::Placement> m_labels;
    int m_highlighted = -1;
};
