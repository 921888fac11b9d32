#include "mappainter.h"

#include "statecatalogue.h"
#include "statelabeller.h"

#include <QPainter>

namespace {

const QColor SeaColour(58, 98, 164);
const QColor NeighbourColour(70, 44, 80);
const QColor StateColour(214, 213, 208);

// Muted tints for the labelled map; neighbouring states never share one.
const std::array<QColor, 6> TintColours{QColor(120, 146, 110), QColor(166, 128, 96), QColor(124, 124, 162),
                                        QColor(160, 110, 124), QColor(108, 144, 150), QColor(150, 146, 100)};

QRgb blend(QRgb under, QRgb over, double amount)
{
    auto mix = [amount](int a, int b) { return int(a + (b - a) * amount + 0.5); };
    return qRgb(mix(qRed(under), qRed(over)), mix(qGreen(under), qGreen(over)), mix(qBlue(under), qBlue(over)));
}

// Greedy colouring in state order: each state takes the first tint that none
// of its already coloured neighbours has.
std::array<QColor, 48> tintStates(const MapRaster &raster)
{
    std::array<std::array<bool, StateCount>, StateCount> touches{};
    const QSize size = MapRaster::MapSize;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int a = raster.stateAt({x, y});
            if (a == MapRaster::NoState)
                continue;
            for (const QPoint step : {QPoint(2, 0), QPoint(0, 2), QPoint(2, 2), QPoint(2, -2)}) {
                const int b = raster.stateAt(QPoint(x, y) + step);
                if (b != MapRaster::NoState && b != a)
                    touches[a][b] = touches[b][a] = true;
            }
        }
    std::array<int, StateCount> tint;
    tint.fill(-1);
    std::array<QColor, 48> colours;
    for (int n = 0; n < StateCount; ++n) {
        int t = 0;
        auto taken = [&](int candidate) {
            for (int m = 0; m < n; ++m)
                if (touches[n][m] && tint[m] == candidate)
                    return true;
            return false;
        };
        while (taken(t))
            ++t;
        tint[n] = t;
        colours[n] = TintColours[t % TintColours.size()];
    }
    return colours;
}

} // namespace

MapPainter::MapPainter(const BoardGeometry &board, const MapRaster &raster)
    : MapPainter(board, raster, raster)
{
}

MapPainter::MapPainter(const BoardGeometry &board, const MapRaster &raster, const MapRaster &layout)
    : m_board(board)
    , m_raster(raster)
    , m_layout(layout)
{
}

QImage MapPainter::baseMap(QSize size, const std::array<QColor, 48> &stateFill) const
{
    QImage map(size * m_raster.ratio(), QImage::Format_RGB32);
    map.setDevicePixelRatio(m_raster.ratio());
    map.fill(SeaColour);
    QPainter painter(&map);
    painter.setRenderHint(QPainter::Antialiasing);

    // The two data sources draw the border a little apart; a wide edge on the
    // neighbours closes the gap, and the states are drawn over it.
    painter.setPen(QPen(NeighbourColour, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(NeighbourColour);
    painter.drawPath(m_board.neighbours());

    // Where a state was snapped a pixel away from its neighbour, the land
    // where it lay shows through: the state's colour, not the sea.
    painter.setPen(Qt::NoPen);
    for (int n = 0; n < StateCount; ++n)
        painter.fillPath(m_board.state(n).outline.translated(-m_board.state(n).snap), stateFill[n]);
    for (int n = 0; n < StateCount; ++n)
        painter.fillPath(m_board.state(n).outline, stateFill[n]);
    painter.end();

    // Inside the states the fill is exact per pixel, as the state windows are.
    for (int y = 0; y < map.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(map.scanLine(y));
        for (int x = 0; x < map.width(); ++x) {
            const int n = m_raster.stateAt({x, y});
            if (n != MapRaster::NoState)
                row[x] = stateFill[n].rgb();
        }
    }
    drawOutlines(map);
    return map;
}

void MapPainter::drawOutlines(QImage &map) const
{
    for (int y = 0; y < map.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(map.scanLine(y));
        for (int x = 0; x < map.width(); ++x) {
            if (m_raster.isOutline({x, y}))
                row[x] = OutlineColour;
            else if (const double cover = m_raster.outlineCover({x, y}); cover > 0)
                row[x] = blend(row[x], OutlineColour, cover);
        }
    }
}

QImage MapPainter::plainMap() const
{
    std::array<QColor, 48> grey;
    grey.fill(StateColour);
    return baseMap(MapRaster::MapSize, grey);
}

QImage MapPainter::labelledMap() const
{
    return labelledMap(StateLabeller(m_layout));
}

QImage MapPainter::labelledMap(const StateLabeller &labels) const
{
    QImage map = baseMap(MapRaster::MapSize - QSize(1, 1), tintStates(m_layout));
    QPainter painter(&map);
    labels.draw(painter);
    return map;
}

QImage MapPainter::boardPreview(const QImage &star) const
{
    QImage board = plainMap();
    for (int n = 0; n < StateCount; ++n) {
        const QColor colour = QColor::fromHsv((n * 137) % 360, 90, 200);
        const QPoint corner = StateCatalogue::state(n).windowCorner;
        const QImage mask = m_raster.interiorMask(n);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                if (mask.pixel(x, y) != qRgb(0, 0, 0) && board.rect().contains(corner + QPoint(x, y)))
                    board.setPixel(corner + QPoint(x, y), colour.rgb());
    }
    // The star window shows only the star: its black is cut away.
    for (int n = 0; n < StateCount; ++n)
        for (int y = 0; y < star.height(); ++y)
            for (int x = 0; x < star.width(); ++x)
                if (const QPoint at = StateCatalogue::state(n).starCorner + QPoint(x, y);
                    star.pixel(x, y) != qRgb(0, 0, 0) && board.rect().contains(at))
                    board.setPixel(at, star.pixel(x, y));
    return board;
}
