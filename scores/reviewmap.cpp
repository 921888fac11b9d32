/*
 * Draws a finished game's misses on the map: states answered right in a pale colour, missed states
 * in red with their capitals' stars when capitals were asked, and an arrow from each wrongly
 * chosen state to the one asked. The constructor gathers the states from the record, reads the
 * pictures and places the name labels once through LabelLayout, keeping them off the arrows, the
 * arrow ends and the stars; paintEvent only draws what was worked out. setHighlighted outlines one
 * miss and draws its arrow on top of the others, and setZoom scales the whole drawing.
 */
#include "reviewmap.h"

#include <QImage>

#include "boardpictures.h"
#include "fonts.h"
#include "statecatalogue.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

const QColor ReviewMap::MissedColour(214, 24, 32);
const QColor ReviewMap::RightColour(150, 186, 164);
const QColor ReviewMap::ArrowColour(22, 26, 74);

namespace {
const QColor HighlightColour(255, 214, 0);
constexpr qreal TipGap = 5;      // arrows stop short of the state asked, which stays red at its heart
constexpr int AnchorClear = 5;   // half the square kept clear of labels around each arrow end
constexpr int ArrowClear = 4;    // half the band kept clear of labels along each arrow

QFont nameFont()
{
    QFont font = Fonts::dialogFont(8.25, true);
    return font;
}

QFont capitalFont()
{
    return Fonts::dialogFont(7.5);
}

// A square of side 2 * half + 1 centred on the point: with half 5, an 11-pixel square.
QRect around(const QPointF &point, int half)
{
    return QRect(point.toPoint() - QPoint(half, half), QSize(2 * half + 1, 2 * half + 1));
}
} // namespace

ReviewMap::ReviewMap(const StateAreas &areas, const AnswerRecord &record, bool capitals, QWidget *parent)
    : QWidget(parent), m_areas(areas), m_misses(record.misses()), m_capitals(capitals)
{
    for (std::int16_t n : record.missedStates())
        m_missedStates << n;
    // Each state answered right is listed once, and only if it was never missed, so a state missed
    // once stays red.
    for (const RecordedAnswer &answer : record.answers)
        if (answer.right && !m_missedStates.contains(answer.asked) && !m_rightStates.contains(answer.asked))
            m_rightStates << answer.asked;
    readPictures();
    // The fixed size is the map's full size, matching zoom 1.
    setFixedSize(StateAreas::MapSize);
    setAccessibleName(tr("Map of the misses"));
    QStringList missedNames;
    for (int n : std::as_const(m_missedStates))
        missedNames << StateCatalogue::stateName(n);
    setAccessibleDescription(tr("Missed in red: %1").arg(missedNames.join(QStringLiteral(", "))));

    // Labels keep clear of the arrows, their ends and the capitals' stars.
    QList<QRect> keepClear;
    // Each miss keeps clear the heart of the state asked; a miss with no arrow adds nothing more.
    for (int miss = 0; miss < m_misses.size(); ++miss) {
        keepClear << around(m_areas.deepestPoint(m_misses[miss].asked), AnchorClear);
        const QLineF line = arrow(miss);
        if (line.isNull())
            continue;
        keepClear << around(line.p1(), AnchorClear);
        // The arrow is sampled about every 2 pixels: a length of 40 gives 21 steps, or 22 points
        // from start to tip, each with a 9-pixel square kept clear.
        const int steps = int(line.length() / 2) + 1;
        for (int step = 0; step <= steps; ++step)
            keepClear << around(line.pointAt(double(step) / steps), ArrowClear);
    }
    if (m_capitals)
        for (int n : std::as_const(m_missedStates))
            keepClear << QRect(StateCatalogue::state(n).starCorner, QSize(StateCatalogue::StarWidth, StateCatalogue::StarHeight))
                             .adjusted(-1, -1, 1, 1);

    QList<LabelLayout::Request> requests;
    for (int n : std::as_const(m_missedStates))
        requests << LabelLayout::Request{n, labelSize(n)};
    const LabelLayout layout(m_areas, m_missedStates, keepClear);
    // States that could not be placed go to m_unlabelled; m_leaders stays parallel to m_labels,
    // with a null line where a label has no leader.
    m_labels = layout.place(requests, &m_unlabelled);
    for (const LabelLayout::Placement &label : std::as_const(m_labels))
        m_leaders << (label.leader ? layout.leaderLine(label) : QLineF());
}

void ReviewMap::readPictures()
{
    // The pictures are read at the widget's pixel ratio; event() reads them again when that ratio
    // changes.
    m_pictureRatio = devicePixelRatio();
    m_map = BoardPictures::design(QStringLiteral(":/art/map.png"), m_pictureRatio);
    m_star = BoardPictures::design(QStringLiteral(":/art/star.png"), m_pictureRatio);
    // The board cuts the star out of its black ground with its window's shape;
    // here its black ground is left out.
    QImage star = m_star.toImage().convertToFormat(QImage::Format_ARGB32);
    // Each pixel that is pure black becomes fully transparent; all other pixels are kept.
    for (int y = 0; y < star.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(star.scanLine(y));
        for (int x = 0; x < star.width(); ++x)
            if (qRed(line[x]) == 0 && qGreen(line[x]) == 0 && qBlue(line[x]) == 0)
                line[x] = qRgba(0, 0, 0, 0);
    }
    m_star = QPixmap::fromImage(star);
}

bool ReviewMap::event(QEvent *event)
{
    // Shown, or moved to a screen of another ratio: the pictures drawn for that screen.
    if ((event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
        && devicePixelRatio() != m_pictureRatio)
        readPictures();
    return QWidget::event(event);
}

QLineF ReviewMap::arrow(int miss) const
{
    const RecordedAnswer &answer = m_misses.at(miss);
    // An answer given with a name button picked no state on the map, so it has no arrow.
    if (answer.control == AnswerControl::NameButton)
        return {};
    QLineF line(m_areas.deepestPoint(answer.given), m_areas.deepestPoint(answer.asked));
    // The line is shortened by TipGap; a line shorter than that has length 0 and is null, so
    // drawArrow skips it.
    line.setLength(std::max<qreal>(0, line.length() - TipGap));
    return line;
}

void ReviewMap::setZoom(qreal zoom)
{
    // Zoom is kept between 0.1 and 1: at 0.5 the widget is half the map's size, and paintEvent
    // scales the drawing to match.
    m_zoom = std::clamp<qreal>(zoom, 0.1, 1);
    setFixedSize((QSizeF(StateAreas::MapSize) * m_zoom).toSize());
    update();
}

void ReviewMap::setHighlighted(int miss)
{
    // Setting the same miss again does not repaint.
    if (miss == m_highlighted)
        return;
    m_highlighted = miss;
    update();
}

QString ReviewMap::labelText(int n) const
{
    return StateCatalogue::stateName(n);
}

QSize ReviewMap::labelSize(int n) const
{
    const QFontMetrics name(nameFont());
    int width = name.horizontalAdvance(labelText(n));
    int height = name.height();
    if (m_capitals) {
        const QFontMetrics capital(capitalFont());
        width = std::max(width, capital.horizontalAdvance(StateCatalogue::capitalName(n)));
        height += capital.height();
    }
    return {width + 6, height + 2};
}

QPainterPath ReviewMap::outline(int n) const
{
    QPainterPath path;
    path.addRegion(m_areas.area(n));
    // Simplifying merges the region's rectangles into one outline, so the highlight traces the
    // state's border and not each rectangle.
    return path.simplified();
}

void ReviewMap::drawArrow(QPainter &painter, const QLineF &line, const QColor &colour, qreal width) const
{
    if (line.isNull())
        return;
    // The head's length grows with the width: width 2 gives 8 pixels and width 3 gives 10. The
    // shaft stops at the head's base, and side is half the head's length at a right angle to it.
    const qreal head = 4 + 2 * width;
    QLineF back(line.p2(), line.p1());
    back.setLength(head);
    const QLineF shaft(line.p1(), back.p2());
    const QPointF side = QPointF(-back.dy(), back.dx()) / back.length() * head * 0.5;
    const QPolygonF tip{line.p2(), back.p2() + side, back.p2() - side};

    // A wider, nearly opaque white stroke is drawn under the coloured one to set the arrow off
    // from the map.
    painter.setPen(QPen(QColor(255, 255, 255, 200), width + 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(shaft);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(shaft);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
    painter.setBrush(colour);
    painter.drawPolygon(tip);
    painter.drawEllipse(line.p1(), width + 1, width + 1);
}

void ReviewMap::drawLabel(QPainter &painter, const LabelLayout::Placement &label, const QLineF &leader) const
{
    const int n = label.state;
    if (!leader.isNull()) {
        painter.setPen(QPen(MissedColour.darker(160), 1.2));
        painter.drawLine(leader);
    }
    painter.setPen(QPen(MissedColour.darker(160), 1));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRect(QRectF(label.box).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QColor(40, 10, 10));
    const QFontMetrics name(nameFont());
    // The name fills the first row from one pixel below the box's top; the capital, when asked,
    // takes the row below it.
    QRect line(label.box.left(), label.box.top() + 1, label.box.width(), name.height());
    painter.setFont(nameFont());
    painter.drawText(line, Qt::AlignCenter, labelText(n));
    if (m_capitals) {
        painter.setFont(capitalFont());
        line.translate(0, name.height());
        line.setHeight(QFontMetrics(capitalFont()).height());
        painter.drawText(line, Qt::AlignCenter, StateCatalogue::capitalName(n));
    }
}

void ReviewMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Zooming scales the painter, so everything after this is drawn in full-map coordinates.
    if (m_zoom < 1) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(m_zoom, m_zoom);
    }
    painter.drawPixmap(0, 0, m_map);
    // Right states are filled first and missed states after, both over the map picture.
    for (int n : std::as_const(m_rightStates))
        for (const QRect &part : m_areas.area(n))
            painter.fillRect(part, RightColour);
    for (int n : std::as_const(m_missedStates))
        for (const QRect &part : m_areas.area(n))
            painter.fillRect(part, MissedColour);
    if (m_capitals)
        for (int n : std::as_const(m_missedStates))
            painter.drawPixmap(StateCatalogue::state(n).starCorner, m_star);

    painter.setRenderHint(QPainter::Antialiasing);
    if (m_highlighted >= 0 && m_highlighted < m_misses.size()) {
        const RecordedAnswer &miss = m_misses.at(m_highlighted);
        painter.setPen(QPen(HighlightColour, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline(miss.asked));
        if (miss.control != AnswerControl::NameButton)
            painter.drawPath(outline(miss.given));
    }
    // The highlighted miss is left out here and drawn afterwards, thicker and on top.
    for (int miss = 0; miss < m_misses.size(); ++miss)
        if (miss != m_highlighted)
            drawArrow(painter, arrow(miss), ArrowColour, 2);
    if (m_highlighted >= 0 && m_highlighted < m_misses.size())
        drawArrow(painter, arrow(m_highlighted), HighlightColour.darker(130), 3);

    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < m_labels.size(); ++i)
        drawLabel(painter, m_labels[i], m_leaders[i]);
}
