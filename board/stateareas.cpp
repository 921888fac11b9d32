/*
 * Turns the 48 state regions into per-pixel tables over the map: which state owns each pixel, and
 * a chamfer depth to that state's border. Each state's deepest pixel is found from the depth
 * table. fromAssetTree loads the regions and places them on the map, and the constructor does all
 * the work once; stateAt and depthAt then only read the tables.
 */
#include "stateareas.h"

#include "assetpaths.h"
#include "cdibsectionregion.h"
#include "failure.h"
#include "regionerror.h"
#include "statecatalogue.h"

#include <algorithm>

namespace {
const int Width = StateAreas::MapSize.width();
const int Height = StateAreas::MapSize.height();
} // namespace

StateAreas StateAreas::fromAssetTree()
{
    std::array<QRegion, 48> areas;
    for (int n = 0; n < StateCount; ++n) {
        const QString path = AssetPaths::path(AssetKind::StateOutline, n);
        cDIBSectionRegion region;
        try {
            // A file that loads without a region leaves that state's area empty instead of ending
            // the program.
            if (region.LoadFromFile(path))
                areas[n] = region.region().translated(StateCatalogue::state(n).windowCorner);
        } catch (const RegionError &error) {
            fatalError(QStringLiteral("Cannot read the region file \"%1\": %2").arg(path, error.description()));
        }
    }
    return StateAreas(areas);
}

StateAreas::StateAreas(const std::array<QRegion, 48> &areas)
    : m_areas(areas), m_owner(size_t(Width) * Height, -1), m_depth(size_t(Width) * Height, 0)
{
    const QRect map(QPoint(0, 0), MapSize);
    // States are filled in number order, so where two regions overlap the higher number owns the
    // pixel.
    for (int n = 0; n < StateCount; ++n)
        for (const QRect &part : m_areas[n].intersected(map))
            for (int y = part.top(); y <= part.bottom(); ++y)
                std::fill_n(m_owner.begin() + qsizetype(y) * Width + part.left(), part.width(), qint8(n));

    // Chamfer distance (3 straight, 4 diagonal) to the nearest pixel of another state or of none.
    const int far = 1 << 20;
    auto owner = [&](int x, int y) { return m_owner[size_t(y) * Width + x]; };
    auto depth = [&](int x, int y) -> int & { return m_depth[size_t(y) * Width + x]; };
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const bool edge = x == 0 || y == 0 || x == Width - 1 || y == Height - 1;
            // Map-edge pixels and pixels with no owner start at 0; owned inner pixels start at
            // far, which the two passes then lower.
            depth(x, y) = owner(x, y) >= 0 && !edge ? far : 0;
        }
    auto relax = [&](int x, int y, int dx, int dy, int cost) {
        if (owner(x + dx, y + dy) == owner(x, y))
            depth(x, y) = std::min(depth(x, y), depth(x + dx, y + dy) + cost);
        else
            depth(x, y) = std::min(depth(x, y), cost - 3);
    };
    // Both passes stop one pixel short of each edge, so every neighbour they read lies inside the
    // map.
    for (int y = 1; y < Height - 1; ++y)
        for (int x = 1; x < Width - 1; ++x) {
            relax(x, y, -1, 0, 3);
            relax(x, y, 0, -1, 3);
            relax(x, y, -1, -1, 4);
            relax(x, y, 1, -1, 4);
        }
    for (int y = Height - 2; y > 0; --y)
        for (int x = Width - 2; x > 0; --x) {
            relax(x, y, 1, 0, 3);
            relax(x, y, 0, 1, 3);
            relax(x, y, 1, 1, 4);
            relax(x, y, -1, 1, 4);
        }

    std::array<int, 48> best;
    best.fill(-1);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int n = owner(x, y);
            // best starts at -1, so any state with a pixel on the map gets a deepest point. The
            // strict test keeps the first of equal depths in row order, and a state with no pixel
            // keeps (0, 0).
            if (n >= 0 && depth(x, y) > best[n]) {
                best[n] = depth(x, y);
                m_deepest[n] = {x, y};
            }
        }
}

int StateAreas::stateAt(const QPoint &pixel) const
{
    if (!QRect(QPoint(0, 0), MapSize).contains(pixel))
        return -1;
    return m_owner[size_t(pixel.y()) * Width + pixel.x()];
}

int StateAreas::depthAt(const QPoint &pixel) const
{
    if (!QRect(QPoint(0, 0), MapSize).contains(pixel))
        return 0;
    // Converts thirds to whole pixels, rounded down: a stored 7 reads as 2.
    return m_depth[size_t(pixel.y()) * Width + pixel.x()] / 3;
}
