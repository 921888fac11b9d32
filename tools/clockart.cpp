#include "clockart.h"

#include "boardart.h"

#include <QPainter>
#include <QPolygonF>

namespace {

const QColor Lit(96, 255, 96);
const QColor Glow(40, 150, 40);
const QColor Unlit(20, 52, 22);

// Segments a to g: top, top right, bottom right, bottom, bottom left, top left, middle.
constexpr std::array<quint8, 10> SegmentsOf{0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// A segment as a slanted hexagon between two points, 4 px thick.
QPolygonF segment(QPointF from, QPointF to)
{
    const bool horizontal = qFuzzyCompare(from.y(), to.y());
    const double h = 2.0;
    if (horizontal)
        return QPolygonF({from + QPointF(1, 0), from + QPointF(h + 1, -h), to + QPointF(-h - 1, -h), to - QPointF(1, 0),
                          to + QPointF(-h - 1, h), from + QPointF(h + 1, h)});
    return QPolygonF({from + QPointF(0, 1), from + QPointF(h, h + 1), to + QPointF(h, -h - 1), to - QPointF(0, 1),
                      to + QPointF(-h, -h - 1), from + QPointF(-h, h + 1)});
}

std::array<QPolygonF, 7> segmentShapes()
{
    // A slight italic slant, as on a real display.
    const double left = 4.5, right = 19.5, top = 3.5, middle = 17.5, bottom = 31.5, slant = 0.08;
    auto at = [&](double x, double y) { return QPointF(x + (middle - y) * slant, y); };
    return {segment(at(left, top), at(right, top)),          segment(at(right, top), at(right, middle)),
            segment(at(right, middle), at(right, bottom)),   segment(at(left, bottom), at(right, bottom)),
            segment(at(left, middle), at(left, bottom)),     segment(at(left, top), at(left, middle)),
            segment(at(left, middle), at(right, middle))};
}

// Draws one digit place at the origin of the painter; lit is a segment mask.
void drawPlace(QPainter &painter, quint8 lit)
{
    const auto shapes = segmentShapes();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int s = 0; s < 7; ++s) {
        const bool on = lit & (1 << s);
        if (on) {
            painter.setPen(QPen(Glow, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Lit);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Unlit);
        }
        painter.drawPolygon(shapes[s]);
    }
}

void drawColon(QPainter &painter, double x)
{
    painter.setPen(QPen(Glow, 1.2));
    painter.setBrush(Lit);
    painter.drawEllipse(QPointF(x, 18.5), 2.2, 2.2);
    painter.drawEllipse(QPointF(x, 33.5), 2.2, 2.2);
}

} // namespace

QImage ClockArt::digit(int d, int ratio)
{
    QImage image = BoardArt::canvas({DigitWidth, DigitHeight}, ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    drawPlace(painter, SegmentsOf.at(d));
    return image;
}

QImage ClockArt::face(int ratio)
{
    QImage image = BoardArt::canvas({FaceWidth, FaceHeight}, ratio);
    image.fill(Qt::black);
    QImage unlit = BoardArt::canvas({DigitWidth, DigitHeight}, ratio);
    unlit.fill(Qt::black);
    {
        QPainter painter(&unlit);
        drawPlace(painter, 0);
    }
    QPainter painter(&image);
    for (const QPoint place : DigitPlaces)
        painter.drawImage(place, unlit);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colons sit midway in the gaps between the pairs.
    drawColon(painter, (DigitPlaces[1].x() + DigitWidth + DigitPlaces[2].x()) / 2.0 + 1);
    drawColon(painter, (DigitPlaces[3].x() + DigitWidth + DigitPlaces[4].x()) / 2.0 + 1);
    return image;
}
