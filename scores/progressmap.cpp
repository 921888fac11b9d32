/*
 * Paints the map of states, each filled with a colour blended from how likely the player recalls
 * it now, or grey if never asked, plus an outline around one state and a legend. The outlined
 * state is the hovered one if the mouse is over a state, otherwise the current one. The current
 * one is set by the caller, by arrow keys or on first focus. Every change goes through showState,
 * which updates the tooltip and accessible description and emits currentTextChanged. setProgress
 * supplies the data and time that the colours and texts are worked out from. Painting and mouse
 * positions both use unzoomed map coordinates, scaled by m_zoom.
 */
#include "progressmap.h"

#include "fonts.h"
#include "statecatalogue.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <array>
#include <cmath>

// Used both for unasked states and for the legend's "new" swatch, so the two always match.
const QColor ProgressMap::UnaskedColour(196, 196, 188);

namespace {

// Stops are listed in rising recall from 0 to 1; recallColour's search and the legend gradient
// both rely on that order.
struct Stop
{
    double recall;
    QColor colour;
};
// Known from Progress::KnownRecall on: the greens start there.
const std::array<Stop, 5> Stops{{
    {0.0, QColor(200, 40, 36)},
    {0.5, QColor(238, 132, 44)},
    {0.75, QColor(246, 212, 72)},
    {Progress::KnownRecall, QColor(140, 200, 110)},
    {1.0, QColor(30, 140, 70)},
}};

const QColor HighlightColour(22, 26, 74);
// In unzoomed map coordinates, since paintEvent scales the painter before drawing the legend.
const QRect LegendBox(8, 412, 214, 56);

} // namespace

ProgressMap::ProgressMap(const StateAreas &areas, QWidget *parent)
    : QWidget(parent), m_drawing(areas)
{
    // Reads the drawings for the present ratio now; event() reads them again once the widget is
    // shown or changes screen.
    m_drawing.readFor(devicePixelRatio());
    setFixedSize(StateAreas::MapSize);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Map of what you know"));
}

QColor ProgressMap::recallColour(double recall)
{
    // The first stop at or above recall ends the loop, and the colour is blended between it and
    // the stop before. For 0.625: it skips 0.5 and stops at 0.75, so t = 0.5, giving about (242,
    // 172, 58). After the clamp the last stop, 1.0, always ends the loop.
    recall = std::clamp(recall, 0.0, 1.0);
    for (std::size_t i = 1; i < Stops.size(); ++i) {
        if (recall > Stops[i].recall)
            continue;
        const Stop &a = Stops[i - 1], &b = Stops[i];
        const double t = (recall - a.recall) / (b.recall - a.recall);
        return QColor::fromRgbF(float(a.colour.redF() + t * (b.colour.redF() - a.colour.redF())),
                                float(a.colour.greenF() + t * (b.colour.greenF() - a.colour.greenF())),
                                float(a.colour.blueF() + t * (b.colour.blueF() - a.colour.blueF())));
    }
    return Stops.back().colour;
}

void ProgressMap::setProgress(const Progress &progress, CardKind kind, qint64 now)
{
    m_progress = progress;
    m_kind = kind;
    m_now = now;
    // Shown again even if the same state, because its text depends on the new progress and time.
    showState(m_hovered >= 0 ? m_hovered : m_current);
    update();
}

QColor ProgressMap::stateColour(int state) const
{
    const CardMemory &memory = m_progress.memory({m_kind, state});
    return memory.isAsked() ? recallColour(memory.recall(m_now)) : UnaskedColour;
}

QString ProgressMap::stateText(int state) const
{
    return m_progress.cardText({m_kind, state}, m_now);
}

QString ProgressMap::currentText() const
{
    return m_shown >= 0 ? stateText(m_shown) : QString();
}

void ProgressMap::setCurrentState(int state)
{
    m_current = state;
    showState(m_hovered >= 0 ? m_hovered : m_current);
}

void ProgressMap::showState(int state)
{
    // Repaints only when the outline moves, but the texts are refreshed every time because the
    // progress behind them may have changed.
    const bool moved = state != m_shown;
    m_shown = state;
    const QString text = currentText();
    setAccessibleDescription(text);
    setToolTip(text);
    if (moved)
        update();
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    emit currentTextChanged(text);
}

void ProgressMap::setZoom(qreal zoom)
{
    // setZoom is called by fitMapToScreen. At 0.5 the widget is half the map's size, and mouse
    // positions are divided by 0.5 back into map coordinates.
    m_zoom = std::clamp<qreal>(zoom, 0.1, 1);
    setFixedSize((QSizeF(StateAreas::MapSize) * m_zoom).toSize());
    update();
}

bool ProgressMap::event(QEvent *event)
{
    // Shown, or moved to a screen of another ratio: the pictures drawn for that screen.
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
        if (m_drawing.readFor(devicePixelRatio()))
            update();
    return QWidget::event(event);
}

void ProgressMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Smoothing only helps when the pictures are shrunk.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < 1);
    painter.scale(m_zoom, m_zoom);
    m_drawing.drawMap(painter);
    // State fills go over the map and under the outline, which is drawn last so it stays visible.
    for (int n = 0; n < StateCount; ++n)
        m_drawing.fill(painter, n, stateColour(n));
    if (m_shown >= 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        // Dark outline while focused, a much lighter one otherwise, so keyboard focus is visible.
        painter.setPen(QPen(hasFocus() ? HighlightColour : HighlightColour.lighter(250), 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(m_drawing.outline(m_shown));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    drawLegend(painter);
}

void ProgressMap::drawLegend(QPainter &painter) const
{
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(QRectF(LegendBox).adjusted(0.5, 0.5, -0.5, -0.5));
    const QFont font = Fonts::dialogFont(7.5);
    painter.setFont(font);
    const int line = QFontMetrics(font).height();
    const QRect inside = LegendBox.adjusted(6, 3, -6, -3);
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(QRect(inside.left(), inside.top(), inside.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("How likely you recall it now"));

    const QRect bar(inside.left(), inside.top() + line + 2, 150, 10);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    for (const Stop &stop : Stops)
        gradient.setColorAt(stop.recall, stop.colour);
    painter.fillRect(bar, gradient);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(bar).adjusted(-0.5, -0.5, 0.5, 0.5));
    const int labelsTop = bar.bottom() + 2;
    // Ticks sit under 0, 50 % and the known threshold. With the bar's 150 pixels, 0.5 gives x =
    // left + 75. The 0 label is shifted right and left-aligned so it starts at the bar's edge
    // instead of hanging past it.
    for (const double at : {0.0, 0.5, Progress::KnownRecall}) {
        const int x = bar.left() + qRound(at * bar.width());
        painter.drawLine(x, bar.bottom() + 1, x, bar.bottom() + 2);
        const QString text = QStringLiteral("%1 %").arg(qRound(at * 100));
        const QRect label(x - 20, labelsTop, 40, line);
        painter.drawText(at == 0 ? label.translated(20, 0) : label, (at == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop, text);
    }
    const QRect unasked(bar.right() + 8, bar.top(), 12, bar.height());
    painter.fillRect(unasked, UnaskedColour);
    painter.drawRect(QRectF(unasked).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.drawText(QRect(unasked.left() - 12, labelsTop, 40, line), Qt::AlignHCenter | Qt::AlignTop, tr("new"));
}

void ProgressMap::mouseMoveEvent(QMouseEvent *event)
{
    // A negative result means no state is under the mouse, and the current state is shown instead.
    const int state = m_drawing.areas().stateAt((event->position() / m_zoom).toPoint());
    if (state != m_hovered) {
        m_hovered = state;
        showState(m_hovered >= 0 ? m_hovered : m_current);
    }
}

void ProgressMap::leaveEvent(QEvent *)
{
    m_hovered = -1;
    showState(m_current);
}

void ProgressMap::focusInEvent(QFocusEvent *event)
{
    // The keys start from the state most due, else from the first.
    if (m_current < 0) {
        // Asks for at most one card, the most due of this kind.
        const QList<Card> due = m_progress.dueCards(m_now, m_kind, 1);
        m_current = due.isEmpty() ? 0 : due.first().state;
    }
    showState(m_hovered >= 0 ? m_hovered : m_current);
    QWidget::focusInEvent(event);
}

// The nearest state whose heart lies within 60 degrees of the direction.
int ProgressMap::neighbourToward(int from, int dx, int dy) const
{
    const QPointF origin = m_drawing.areas().deepestPoint(from);
    int best = from;
    double bestScore = 0;
    for (int n = 0; n < StateCount; ++n) {
        const QPointF d = QPointF(m_drawing.areas().deepestPoint(n)) - origin;
        // along is the distance in the arrow's direction and across is the distance sideways. The
        // test across > along * 1.7 keeps a cone of roughly 60 degrees each side. Moving right
        // with d = (30, 10) scores 50, which beats d = (20, 30) at 80. If no state qualifies, the
        // result is from itself.
        const double along = d.x() * dx + d.y() * dy;
        const double across = std::abs(d.x() * dy - d.y() * dx);
        if (n == from || along <= 0 || across > along * 1.7)
            continue;
        const double score = along + 2 * across; // straight ahead before off to the side
        if (best == from || score < bestScore) {
            best = n;
            bestScore = score;
        }
    }
    return best;
}

void ProgressMap::keyPressEvent(QKeyEvent *event)
{
    static const std::array<std::pair<int, QPoint>, 4> arrows{{
        {Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}}};
    for (const auto &[key, direction] : arrows) {
        if (event->key() == key) {
            m_hovered = -1; // the keys move on from the state the player last saw
            // When nothing is shown, the move starts from state 0.
            setCurrentState(neighbourToward(std::max(m_shown, 0), direction.x(), direction.y()));
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
