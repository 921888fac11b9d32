/*
 * Places and draws each state's name and capital on the map. The constructor builds two lookups
 * from the MapRaster: a chamfer distance map giving each pixel's depth inside the interiors, and
 * one summed-area table per state that counts interior pixels in any rectangle in constant time.
 * place() uses them to choose the largest font and layout whose block lies wholly inside the
 * state, centred as deep as it can be. States in Callouts instead get a block at a fixed centre
 * with a leader line. draw() places every state, then paints all leader lines before any text.
 */
#include "statelabeller.h"

#include "statecatalogue.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// m_depth and the tables are indexed in these 1x map pixels.
const int MapWidth = MapRaster::MapSize.width();
const int MapHeight = MapRaster::MapSize.height();

// Label blocks of the states too small to hold their names, placed over the
// sea (or beyond the border) by hand-picked centres in map pixels.
struct Callout
{
    int state;
    QPoint centre;
};
// Centres are in map pixels; place() still pulls a block left so that its right edge is at most
// MapWidth - 3.
const Callout Callouts[] = {
    {26, {661, 18}},  // New Hampshire, north over Quebec
    {42, {640, 46}},  // Vermont
    {18, {741, 152}}, // Massachusetts, a column down the Atlantic
    {36, {741, 173}}, // Rhode Island
    {5, {741, 194}},  // Connecticut
    {27, {741, 215}}, // New Jersey
    {6, {741, 236}},  // Delaware
    {17, {741, 257}}, // Maryland
};

// A linear search. nullptr tells place() to search for room inside the state instead.
const Callout *calloutFor(int n)
{
    for (const Callout &callout : Callouts)
        if (callout.state == n)
            return &callout;
    return nullptr;
}

QFont labelFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The width is the widest line plus 2 pixels. The height stacks the name lines and the capital at
// their fonts' line heights.
QSize blockSize(const QStringList &nameLines, const QFont &nameFont, const QString &capital, const QFont &capitalFont)
{
    const QFontMetrics name(nameFont), cap(capitalFont);
    int width = cap.horizontalAdvance(capital);
    for (const QString &line : nameLines)
        width = std::max(width, name.horizontalAdvance(line));
    return {width + 2, int(nameLines.size()) * name.height() + cap.height()};
}

// Lines are stacked down from the box's top with the same heights blockSize used, each centred
// across the box with a translucent shadow 1 pixel down and right.
void drawTextBlock(QPainter &painter, const StateLabeller::Placement &label, const QString &capital)
{
    const QFontMetrics name(label.nameFont), cap(label.capitalFont);
    int y = label.box.top();
    auto drawLine = [&](const QString &text, const QFont &font, int height, QColor colour) {
        painter.setFont(font);
        const QRect line(label.box.left(), y, label.box.width(), height);
        painter.setPen(QColor(30, 24, 36, 150));
        painter.drawText(line.translated(1, 1), Qt::AlignCenter, text);
        painter.setPen(colour);
        painter.drawText(line, Qt::AlignCenter, text);
        y += height;
    };
    for (const QString &line : label.nameLines)
        drawLine(line, label.nameFont, name.height(), Qt::white);
    drawLine(capital, label.capitalFont, cap.height(), QColor(236, 232, 214));
}

} // namespace

StateLabeller::StateLabeller(const MapRaster &raster)
    : m_raster(raster)
    , m_depth(size_t(MapWidth) * MapHeight, 0)
    , m_inside(StateCount)
{
    // Chamfer distance (3 straight, 4 diagonal) to the nearest pixel outside any interior.
    const int far = 1 << 20;
    auto at = [&](int x, int y) -> int & { return m_depth[size_t(y) * MapWidth + x]; };
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x) {
            const int n = raster.stateAt({x, y});
            // Interior pixels start at far and all others at 0, so the passes measure the distance
            // to the nearest non-interior pixel.
            at(x, y) = (n != MapRaster::NoState && raster.isInterior(n, {x, y})) ? far : 0;
        }
    // The forward pass pulls from the left, from above and from both upper diagonals, and the
    // backward pass does the mirror. For example, a pixel two columns from an edge gets 6 and one
    // diagonal step gets 4. The outermost rows and columns keep their starting values.
    for (int y = 1; y < MapHeight - 1; ++y)
        for (int x = 1; x < MapWidth - 1; ++x)
            at(x, y) = std::min({at(x, y), at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4, at(x + 1, y - 1) + 4});
    for (int y = MapHeight - 2; y > 0; --y)
        for (int x = MapWidth - 2; x > 0; --x)
            at(x, y) = std::min({at(x, y), at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4, at(x - 1, y + 1) + 4});

    for (int n = 0; n < StateCount; ++n) {
        std::vector<int> &table = m_inside[n];
        // One larger each way, with a zero first row and column, so entry (y + 1, x + 1) counts
        // the interior pixels from (0, 0) to (x, y) and the edges need no special case.
        table.assign(size_t(MapWidth + 1) * (MapHeight + 1), 0);
        for (int y = 0; y < MapHeight; ++y)
            for (int x = 0; x < MapWidth; ++x)
                table[size_t(y + 1) * (MapWidth + 1) + x + 1] = int(raster.isInterior(n, {x, y}))
                    + table[size_t(y) * (MapWidth + 1) + x + 1] + table[size_t(y + 1) * (MapWidth + 1) + x]
                    - table[size_t(y) * (MapWidth + 1) + x];
    }
}

bool StateLabeller::fitsInside(int n, const QRect &box) const
{
    // A box reaching past the map is rejected before the table is indexed.
    if (box.left() < 0 || box.top() < 0 || box.right() >= MapWidth || box.bottom() >= MapHeight)
        return false;
    const std::vector<int> &t = m_inside[n];
    const int w = MapWidth + 1;
    // Inclusion-exclusion: for a 2 x 2 box at (0, 0), count = t[2][2] - t[0][2] - t[2][0] +
    // t[0][0]. The box fits only when every one of its pixels is interior.
    const int count = t[size_t(box.bottom() + 1) * w + box.right() + 1] - t[size_t(box.top()) * w + box.right() + 1]
        - t[size_t(box.bottom() + 1) * w + box.left()] + t[size_t(box.top()) * w + box.left()];
    return count == box.width() * box.height();
}

QPoint StateLabeller::deepestPixel(int n) const
{
    // Keeps the first pixel of greatest depth in row order. With no interior pixel the result
    // stays (0, 0).
    QPoint best;
    int bestDepth = -1;
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x)
            if (m_depth[size_t(y) * MapWidth + x] > bestDepth && m_raster.isInterior(n, {x, y})) {
                bestDepth = m_depth[size_t(y) * MapWidth + x];
                best = {x, y};
            }
    return best;
}

StateLabeller::Placement StateLabeller::place(int n) const
{
    const QString name = StateCatalogue::stateName(n);
    const QString capital = StateCatalogue::capitalName(n);
    Placement label;

    // Callout states skip the search: one name line in 9- and 8-pixel fonts, a block centred on
    // the fixed point, and leaderTo set so that draw() links it to the state.
    if (const Callout *callout = calloutFor(n)) {
        label.nameLines = {name};
        label.nameFont = labelFont(9, true);
        label.capitalFont = labelFont(8, false);
        const QSize size = blockSize(label.nameLines, label.nameFont, capital, label.capitalFont);
        label.box = QRect(QPoint(), size);
        label.box.moveCenter(callout->centre);
        label.box.moveRight(std::min(label.box.right(), MapWidth - 3)); // never clipped by the picture's edge
        label.leaderTo = deepestPixel(n);
        return label;
    }

    // Largest font first; a two-word name may break over two lines. Among the
    // places where the block fits, the one deepest inside the state wins.
    QList<QStringList> layouts{{name}};
    // A name with spaces also tries one line per word. The one-line layout is always tried first
    // at each size.
    if (name.contains(' '))
        layouts << name.split(' ');
    const QRect bounds = m_raster.interiorBounds(n);
    // Name sizes run from 12 down to 7. The capital is 3 smaller but never under 7, so from a name
    // size of 10 down the capital stays at 7.
    for (int size = 12; size >= 7; --size) {
        for (const QStringList &lines : layouts) {
            const QFont nameFont = labelFont(size, true);
            const QFont capitalFont = labelFont(std::max(7, size - 3), false);
            const QSize block = blockSize(lines, nameFont, capital, capitalFont);
            int bestDepth = -1;
            QRect best;
            // Every position that keeps the block inside the interior's bounds is tried. Among
            // those whose centre is interior and whose whole box fits, the deepest centre wins,
            // and ties go to the first in row order.
            for (int y = bounds.top(); y + block.height() <= bounds.bottom() + 1; ++y)
                for (int x = bounds.left(); x + block.width() <= bounds.right() + 1; ++x) {
                    const QRect box(QPoint(x, y), block);
                    const int depth = m_depth[size_t(box.center().y()) * MapWidth + box.center().x()];
                    if (depth > bestDepth && m_raster.isInterior(n, box.center()) && fitsInside(n, box)) {
                        bestDepth = depth;
                        best = box;
                    }
                }
            // The first size and layout with any fitting box is returned, so a larger font always
            // beats a deeper spot.
            if (bestDepth >= 0) {
                label.nameLines = lines;
                label.nameFont = nameFont;
                label.capitalFont = capitalFont;
                label.box = best;
                return label;
            }
        }
    }
    // Nothing fits: the smallest block, centred on the state's deepest pixel.
    label.nameLines = layouts.last();
    label.nameFont = labelFont(7, true);
    label.capitalFont = labelFont(7, false);
    label.box = QRect(QPoint(), blockSize(label.nameLines, label.nameFont, capital, label.capitalFont));
    label.box.moveCenter(deepestPixel(n));
    return label;
}

void StateLabeller::draw(QPainter &painter) const
{
    // All placements are computed before any painting, so every leader line can go under every
    // label.
    std::vector<Placement> labels;
    for (int n = 0; n < StateCount; ++n)
        labels.push_back(place(n));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Leader lines first, each from the side of its label facing the state,
    // so that no line runs over any lettering.
    for (const Placement &label : labels) {
        // Only callout placements set leaderTo; the others leave it null.
        if (label.leaderTo.isNull())
            continue;
        // The line ends at the pixel's centre. Its start is clamped horizontally to the box's
        // sides widened by half a pixel, and vertically to 5 pixels inside the box, so it leaves
        // from the side facing the state; for a point left of the box it starts at left - 0.5.
        const QPointF to = QPointF(label.leaderTo) + QPointF(0.5, 0.5);
        const QPointF from(std::clamp(to.x(), label.box.left() - 0.5, label.box.right() + 1.5),
                           std::clamp(to.y(), label.box.top() + 5.0, label.box.bottom() - 5.0));
        // A dark 2.4-wide stroke under a 1-wide white one gives the line a dark border, and a
        // white dot marks its end.
        painter.setPen(QPen(QColor(30, 24, 36, 140), 2.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from, to);
        painter.setPen(QPen(QColor(255, 255, 255, 230), 1.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from, to);
        painter.setBrush(Qt::white);
        painter.drawEllipse(to, 1.5, 1.5);
    }
    // labels[n] belongs to state n, since place ran in order from 0.
    for (int n = 0; n < StateCount; ++n)
        drawTextBlock(painter, labels[n], StateCatalogue::capitalName(n));
    painter.restore();
}
