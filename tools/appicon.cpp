/*
 * Draws the program's icon from one design in two forms. paint() renders a sea globe, the board's
 * land shrunk onto it and a shine on top, all in 32-unit design coordinates. image() scales that
 * drawing to a pixel size, and svg() writes the same shapes as SVG text. Both forms read the
 * shared constants and gradient builders below and get their land from land(), so the raster and
 * the vector icon match.
 */
#include "appicon.h"

#include "statecatalogue.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTextStream>

namespace {

// The design, in units of the 32 x 32 grid.
constexpr QPointF Centre(16, 16);
constexpr double GlobeRadius = 15;
constexpr double LandClipRadius = 14.5;
constexpr QPointF LandOffset(-2, 5);
constexpr double LandScale = 36.0 / 775.0; // board pixels onto the globe
const QColor Outline(10, 24, 60);
const QColor DeepSea(16, 36, 96);
const QColor ShallowSea(70, 120, 200);
const QColor Land(70, 200, 80);

QRadialGradient sea()
{
    // Centred 5 units up and left of the middle with radius 20, so the sea is lightest at the
    // upper left.
    QRadialGradient gradient(Centre - QPointF(5, 5), 20);
    gradient.setColorAt(0, ShallowSea);
    gradient.setColorAt(1, DeepSea);
    return gradient;
}

QRadialGradient shine()
{
    // White fading from alpha 90 to 0 within 12 units of (10, 10), which gives a highlight laid
    // over the finished globe.
    QRadialGradient gradient(Centre - QPointF(6, 6), 12);
    gradient.setColorAt(0, QColor(255, 255, 255, 90));
    gradient.setColorAt(1, QColor(255, 255, 255, 0));
    return gradient;
}

QString number(double value)
{
    // Six significant digits keep the SVG short; LandScale prints as 0.0464516.
    return QString::number(value, 'g', 6);
}

QString colour(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

void writeGradient(QTextStream &out, const char *id, const QRadialGradient &gradient)
{
    // userSpaceOnUse puts cx, cy and r in the same 32-unit coordinates as the circles, which
    // matches how the painter reads the gradient.
    out << "<radialGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" cx=\"" << number(gradient.center().x())
        << "\" cy=\"" << number(gradient.center().y()) << "\" r=\"" << number(gradient.radius()) << "\">";
    // HexRgb drops alpha, so alpha goes into stop-opacity; shine's first stop gives #ffffff at
    // 0.352941.
    for (const QGradientStop &stop : gradient.stops())
        out << "<stop offset=\"" << number(stop.first) << "\" stop-color=\"" << colour(stop.second)
            << "\" stop-opacity=\"" << number(stop.second.alphaF()) << "\"/>";
    out << "</radialGradient>\n";
}

} // namespace

QPainterPath AppIcon::land(const BoardGeometry &board)
{
    // The copy keeps the neighbours' odd-even fill rule, which svg() repeats as fill-rule evenodd.
    QPainterPath land = board.neighbours();
    for (int n = 0; n < StateCount; ++n)
        land.addPath(board.state(n).outline);
    return land;
}

void AppIcon::paint(QPainter &painter, const BoardGeometry &board)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Outline, 1.0));
    painter.setBrush(sea());
    painter.drawEllipse(Centre, GlobeRadius, GlobeRadius);

    QPainterPath globe;
    // The clip radius is half a unit inside the globe, so land stops at the inner edge of the
    // 1-unit outline.
    globe.addEllipse(Centre, LandClipRadius, LandClipRadius);
    // save and restore keep the clip and the land transform away from the shine.
    painter.save();
    painter.setClipPath(globe);
    // Translating and then scaling maps a board point p to LandOffset + p × LandScale; board (0,
    // 0) lands at (-2, 5).
    painter.translate(LandOffset);
    painter.scale(LandScale, LandScale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Land);
    painter.drawPath(land(board));
    painter.restore();

    painter.setPen(Qt::NoPen);
    painter.setBrush(shine());
    painter.drawEllipse(Centre, GlobeRadius, GlobeRadius);
}

QImage AppIcon::image(const BoardGeometry &board, int size)
{
    // Transparent fill keeps the corners outside the globe clear.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // At size 64 the factor is 2, so the 32 design units fill the picture.
    painter.scale(double(size) / DesignSize, double(size) / DesignSize);
    paint(painter, board);
    return image;
}

QByteArray AppIcon::svg(const BoardGeometry &board)
{
    // The land in whole board pixels: finer than any size the icon is shown at.
    QString landPath;
    QTextStream d(&landPath);
    // The subpaths stay in board pixels; the SVG transform shrinks them.
    for (const QPolygonF &part : land(board).toSubpathPolygons()) {
        QList<QPoint> points;
        for (const QPointF &point : part) {
            // Rounded points that repeat the one before are dropped; (10.4, 3.2) then (10.1, 2.9)
            // both give (10, 3), kept once.
            const QPoint whole = point.toPoint();
            if (points.isEmpty() || points.constLast() != whole)
                points << whole;
        }
        // Fewer than three distinct points enclose no area.
        if (points.size() < 3)
            continue;
        d << 'M' << points[0].x() << ' ' << points[0].y();
        for (qsizetype i = 1; i < points.size(); ++i)
            d << 'L' << points[i].x() << ' ' << points[i].y();
        d << 'Z';
    }
    d.flush();

    QByteArray document;
    QTextStream out(&document);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << DesignSize << "\" height=\"" << DesignSize
        << "\" viewBox=\"0 0 " << DesignSize << ' ' << DesignSize << "\">\n<defs>\n";
    writeGradient(out, "sea", sea());
    writeGradient(out, "shine", shine());
    out << "<clipPath id=\"globe\"><circle cx=\"" << number(Centre.x()) << "\" cy=\"" << number(Centre.y())
        << "\" r=\"" << number(LandClipRadius) << "\"/></clipPath>\n</defs>\n";
    out << "<circle cx=\"" << number(Centre.x()) << "\" cy=\"" << number(Centre.y()) << "\" r=\"" << number(GlobeRadius)
        << "\" fill=\"url(#sea)\" stroke=\"" << colour(Outline) << "\" stroke-width=\"1\"/>\n";
    // SVG applies translate and then scale in the same order as paint().
    out << "<g clip-path=\"url(#globe)\"><path transform=\"translate(" << number(LandOffset.x()) << ' '
        << number(LandOffset.y()) << ") scale(" << number(LandScale) << ")\" fill=\"" << colour(Land)
        << "\" fill-rule=\"evenodd\" d=\"" << landPath << "\"/></g>\n";
    out << "<circle cx=\"" << number(Centre.x()) << "\" cy=\"" << number(Centre.y()) << "\" r=\"" << number(GlobeRadius)
        << "\" fill=\"url(#shine)\"/>\n</svg>\n";
    out.flush();
    return document;
}
