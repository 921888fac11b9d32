#include "labellayout.h"

#include <cmath>
#include <limits>

namespace {
const int Width = StateAreas::MapSize.width();
const int Height = StateAreas::MapSize.height();
constexpr int OutsideStep = 2;

std::vector<bool> emptyMask()
{
    return std::vector<bool>(size_t(Width) * Height, false);
}

void markRect(std::vector<bool> &mask, const QRect &rect)
{
    const QRect clipped = rect.intersected(QRect(QPoint(0, 0), StateAreas::MapSize));
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            mask[size_t(y) * Width + x] = true;
}

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}
} // namespace

void LabelLayout::Table::build(const std::vector<bool> &mask)
{
    m_sums.assign(size_t(Width + 1) * (Height + 1), 0);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            m_sums[size_t(y + 1) * (Width + 1) + x + 1] = int(mask[size_t(y) * Width + x])
                + m_sums[size_t(y) * (Width + 1) + x + 1] + m_sums[size_t(y + 1) * (Width + 1) + x]
                - m_sums[size_t(y) * (Width + 1) + x];
}

int LabelLayout::Table::count(const QRect &box) const
{
    const int w = Width + 1;
    return m_sums[size_t(box.bottom() + 1) * w + box.right() + 1] - m_sums[size_t(box.top()) * w + box.right() + 1]
        - m_sums[size_t(box.bottom() + 1) * w + box.left()] + m_sums[size_t(box.top()) * w + box.left()];
}

LabelLayout::LabelLayout(const StateAreas &areas, const QList<int> &labelledStates, const QList<QRect> &keepClear)
    : m_areas(areas)
{
    std::vector<bool> labelled = emptyMask();
    for (int n : labelledStates)
        for (const QRect &part : areas.area(n))
            markRect(labelled, part.adjusted(-Margin, -Margin, Margin, Margin));
    m_labelled.build(labelled);

    std::vector<bool> kept = emptyMask();
    for (const QRect &rect : keepClear)
        markRect(kept, rect);
    m_kept.build(kept);

    std::vector<bool> land = emptyMask();
    std::vector<bool> deep = emptyMask();
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            land[size_t(y) * Width + x] = areas.stateAt({x, y}) >= 0;
            deep[size_t(y) * Width + x] = areas.stateAt({x, y}) >= 0 && areas.depthAt({x, y}) > Margin;
        }
    m_land.build(land);
    m_deep.build(deep);
}

bool LabelLayout::onMap(const QRect &box) const
{
    return QRect(QPoint(0, 0), StateAreas::MapSize).adjusted(1, 1, -1, -1).contains(box);
}

// Every pixel of the box lies at least the margin deep in one state (a box of
// such pixels cannot cross a border), and that state is n.
bool LabelLayout::fitsInside(int n, const QRect &box) const
{
    return onMap(box) && m_deep.count(box) == box.width() * box.height() && m_areas.stateAt(box.center()) == n;
}

bool LabelLayout::clearOfLabels(const QRect &box, const QList<Placement> &placed) const
{
    const QRect grown = box.adjusted(-Margin, -Margin, Margin, Margin);
    for (const Placement &other : placed)
        if (grown.intersects(other.box))
            return false;
    return true;
}

QList<LabelLayout::Placement> LabelLayout::place(const QList<Request> &requests) const
{
    QList<Placement> placed;
    QList<Request> outside;

    // Labels that fit inside their states first: they cannot meet each other.
    for (const Request &request : requests) {
        const int n = request.state;
        const QPointF deepest = m_areas.deepestPoint(n);
        const QRect bounds = m_areas.area(n).boundingRect();
        QRect best;
        double bestDistance = std::numeric_limits<double>::max();
        for (int y = bounds.top(); y + request.size.height() <= bounds.bottom() + 1; ++y)
            for (int x = bounds.left(); x + request.size.width() <= bounds.right() + 1; ++x) {
                const QRect box(QPoint(x, y), request.size);
                const double away = distance(QRectF(box).center(), deepest);
                if (away >= bestDistance || !m_areas.area(n).contains(box.center()))
                    continue;
                if (m_kept.count(box) == 0 && fitsInside(n, box)) {
                    best = box;
                    bestDistance = away;
                }
            }
        if (best.isNull())
            outside << request;
        else
            placed << Placement{n, best, false};
    }

    // The rest next to their states, as close as there is room, over the sea
    // rather than over other states.
    for (const Request &request : std::as_const(outside)) {
        const QPointF deepest = m_areas.deepestPoint(request.state);
        QRect best;
        double bestCost = std::numeric_limits<double>::max();
        for (int y = 1; y + request.size.height() < Height; y += OutsideStep)
            for (int x = 1; x + request.size.width() < Width; x += OutsideStep) {
                const QRect box(QPoint(x, y), request.size);
                const double land = double(m_land.count(box)) / (box.width() * box.height());
                const double cost = distance(QRectF(box).center(), deepest) + 60 * land;
                if (cost >= bestCost)
                    continue;
                if (m_labelled.count(box) == 0 && m_kept.count(box) == 0 && clearOfLabels(box, placed)) {
                    best = box;
                    bestCost = cost;
                }
            }
        // A map too crowded to hold it leaves the label out rather than hide a state.
        if (!best.isNull())
            placed << Placement{request.state, best, true};
    }
    return placed;
}
