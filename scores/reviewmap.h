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
    // The line leading to each label of labels() placed beside its state; null for one inside.
    const QList<QLineF> &leaderLines() const { return m_leaders; }
    // The missed states the map found no room to label, in the order missed.
    const QList<int> &unlabelled() const { return m_unlabelled; }
    // Where an arrow leaves the state clicked and where it points, in map pixels.
    QLineF arrow(int miss) const;

    // The screen ratio the map and star pictures were read for.
    qreal pictureRatio() const { return m_pictureRatio; }
    // Shows the whole map at this fraction of its size (at most 1), for a
    // screen too small to hold it whole.
    void setZoom(qreal zoom);
    qreal zoom() const { return m_zoom; }
    // A point of the map in the widget's pixels.
    QPointF fromMap(const QPointF &mapPoint) const { return mapPoint * m_zoom; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void readPictures();
    QString labelText(int n) const;
    QSize labelSize(int n) const;
    void drawArrow(QPainter &painter, const QLineF &line, const QColor &colour, qreal width) const;
    void drawLabel(QPainter &painter, const LabelLayout::Placement &label, const QLineF &leader) const;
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
    QList<QLineF> m_leaders;
    QList<int> m_unlabelled;
    int m_highlighted = -1;
    qreal m_zoom = 1;
};
