#include "labellayout.h"

#include "statecatalogue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const int Width = StateAreas::MapSize.width();
const int Height = StateAreas::MapSize.height();
constexpr int OutsideStep = 2;
constexpr int OutsideTries = 4;
// A label beside its state lies no farther than this from the state's heart,
// so its leader line stays short and plainly its own.
constexpr double MaxReach = 120;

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
    : m_areas(areas), m_isLabelled(StateCount, false)
{
    std::vector<bool> labelled = emptyMask();
    for (int n : labelledStates) {
        m_isLabelled[n] = true;
        m_labelledStates << n;
        for (const QRect &part : areas.area(n))
            markRect(labelled, part.adjusted(-Margin, -Margin, Margin, Margin));
    }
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

QLineF LabelLayout::leaderLine(const Placement &label) const
{
    const QLineF toHeart(QRectF(label.box).center(), m_areas.deepestPoint(label.state));
    const QPointF to = toHeart.pointAt(std::max<qreal>(0, 1 - LeaderGap / std::max<qreal>(1, toHeart.length())));
    const QPointF from(std::clamp(to.x(), qreal(label.box.left()), qreal(label.box.right() + 1)),
                       std::clamp(to.y(), qreal(label.box.top()), qreal(label.box.bottom() + 1)));
    return {from, to};
}

bool LabelLayout::crosses(const QLineF &line, const QRect &box)
{
    const QRectF area(box);
    if (area.contains(line.p1()) || area.contains(line.p2()))
        return true;
    const QLineF edges[] = {{area.topLeft(), area.topRight()},
                            {area.topRight(), area.bottomRight()},
                            {area.bottomRight(), area.bottomLeft()},
                            {area.bottomLeft(), area.topLeft()}};
    for (const QLineF &edge : edges)
        if (line.intersects(edge, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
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

// No leader line already drawn runs through the box.
bool LabelLayout::clearOfLeaders(const QRect &box, const QList<Placement> &placed) const
{
    const QRect grown = box.adjusted(-1, -1, 1, 1);
    for (const Placement &other : placed)
        if (other.leader && crosses(leaderLine(other), grown))
            return false;
    return true;
}

// The leader line runs through no label placed.
bool LabelLayout::leaderClear(const QLineF &leader, const QList<Placement> &placed) const
{
    for (const Placement &other : placed)
        if (crosses(leader, other.box.adjusted(-1, -1, 1, 1)))
            return false;
    return true;
}

// How much of a leader line runs over other labelled states, where it could
// be taken for theirs.
int LabelLayout::pixelsOverOthers(const QLineF &leader, int n) const
{
    int over = 0;
    const int steps = int(leader.length());
    for (int step = 0; step <= steps; ++step) {
        const QPoint pixel = leader.pointAt(steps ? double(step) / steps : 0).toPoint();
        const int owner = m_areas.stateAt(pixel);
        if (owner >= 0 && owner != n && m_isLabelled[owner])
            ++over;
    }
    return over;
}

// Whether a box covers a labelled state other than n.
bool LabelLayout::overOthers(int n, const QRect &box) const
{
    for (int other : m_labelledStates)
        if (other != n && m_areas.area(other).intersects(box))
            return true;
    return false;
}

// The pixels of a region inside a box.
int LabelLayout::pixelsIn(const QRegion &region, const QRect &box)
{
    int pixels = 0;
    for (const QRect &part : region.intersected(box))
        pixels += part.width() * part.height();
    return pixels;
}

// Next to their states, as close as there is room, over the sea rather than
// over other states, their leader lines crossing no label and as little of
// other labelled states as may be. Returns the states it found no room for.
QList<int> LabelLayout::placeOutside(const QList<Request> &outside, QList<Placement> &placed) const
{
    QList<int> left;
    for (const Request &request : outside) {
        const QPointF deepest = m_areas.deepestPoint(request.state);
        QRegion ownGrown;
        for (const QRect &part : m_areas.area(request.state))
            ownGrown += part.adjusted(-Margin, -Margin, Margin, Margin);
        Placement best{request.state, QRect(), true};
        double bestCost = std::numeric_limits<double>::max();
        for (int y = 1; y + request.size.height() < Height; y += OutsideStep)
            for (int x = 1; x + request.size.width() < Width; x += OutsideStep) {
                const Placement candidate{request.state, QRect(QPoint(x, y), request.size), true};
                const QRect &box = candidate.box;
                const double land = double(m_land.count(box)) / (box.width() * box.height());
                const double away = distance(QRectF(box).center(), deepest);
                const double cost = away + 60 * land;
                if (cost >= bestCost || away > MaxReach)
                    continue;
                // It may cover the edge of its own state, not of another labelled one.
                const int labelled = m_labelled.count(box);
                if (m_kept.count(box) != 0 || !clearOfLabels(box, placed) || !clearOfLeaders(box, placed)
                    || (labelled != 0 && (labelled != pixelsIn(ownGrown, box) || overOthers(request.state, box))))
                    continue;
                const QLineF leader = leaderLine(candidate);
                const double crossing = cost + 4 * pixelsOverOthers(leader, request.state);
                if (crossing < bestCost && leaderClear(leader, placed)) {
                    best = candidate;
                    bestCost = crossing;
                }
            }
        // A map too crowded to hold it leaves the label out rather than hide a state.
        if (best.box.isNull())
            left << request.state;
        else
            placed << best;
    }
    return left;
}

// The place inside its state nearest its deepest point where the label keeps
// off the border and off the areas to keep clear; null for none.
QRect LabelLayout::insideBox(const Request &request) const
{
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
    return best;
}

QList<LabelLayout::Placement> LabelLayout::place(const QList<Request> &requests, QList<int> *unplaced) const
{
    QList<Placement> placed;
    QList<Request> outside;

    // Labels that fit inside their states first: they cannot meet each other.
    for (const Request &request : requests) {
        const QRect box = insideBox(request);
        if (box.isNull())
            outside << request;
        else
            placed << Placement{request.state, box, false};
    }

    // The rest next to their states. Placed one by one, an early label can
    // take the only way out of a later one; the labels left over go first in
    // another try, and the try that leaves out fewest is kept.
    const QList<Placement> inside = placed;
    QList<int> left;
    for (int attempt = 0; attempt < OutsideTries && !outside.isEmpty(); ++attempt) {
        QList<Placement> tried = inside;
        QList<int> triedLeft = placeOutside(outside, tried);
        if (attempt == 0 || triedLeft.size() < left.size()) {
            placed = tried;
            left = triedLeft;
        }
        if (left.isEmpty())
            break;
        std::stable_partition(outside.begin(), outside.end(),
                              [&triedLeft](const Request &request) { return triedLeft.contains(request.state); });
    }
    if (unplaced) {
        // In the order asked for, whichever pass gave up on them.
        unplaced->clear();
        for (const Request &request : requests)
            if (left.contains(request.state))
                *unplaced << request.state;
    }
    return placed;
}
