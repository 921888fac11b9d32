/*
 * Projects (longitude, latitude) degrees onto map pixels with the spherical Lambert azimuthal
 * equal-area formulas, then scales by Scale and shifts by the origin. The ring and polygon
 * overloads apply the point version to every vertex, and squareKmPerPixel is derived from the same
 * Scale.
 */
#include "lambertprojection.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double CentreLongitude = -100.0;
constexpr double CentreLatitude = 45.0;
// Map pixels per unit of the sphere's radius, and the map pixel of the centre.
constexpr double Scale = 1041.5061;
constexpr double OriginX = 342.1754;
constexpr double OriginY = 126.4140;
constexpr double EarthRadiusKm = 6371.0088;

constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

} // namespace

QPointF LambertProjection::toMap(QPointF lonLat)
{
    // Computed on the first call only; they depend on nothing but the centre latitude.
    static const double sinPhi0 = std::sin(radians(CentreLatitude));
    static const double cosPhi0 = std::cos(radians(CentreLatitude));
    const double dLambda = radians(lonLat.x() - CentreLongitude);
    const double phi = radians(lonLat.y());
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi), cosDLambda = std::cos(dLambda);

    // At the centre the denominator is 1 + sin² + cos² = 2, so k = 1, x = y = 0, and the point
    // lands on (OriginX, OriginY).
    const double k = std::sqrt(2.0 / (1.0 + sinPhi0 * sinPhi + cosPhi0 * cosPhi * cosDLambda));
    const double x = k * cosPhi * std::sin(dLambda);
    const double y = k * (cosPhi0 * sinPhi - sinPhi0 * cosPhi * cosDLambda);
    // Map y grows downward, so northward y is subtracted.
    return {OriginX + Scale * x, OriginY - Scale * y};
}

QPolygonF LambertProjection::toMap(const QPolygonF &lonLat)
{
    QPolygonF projected;
    projected.reserve(lonLat.size());
    for (const QPointF &point : lonLat)
        projected << toMap(point);
    return projected;
}

QPainterPath LambertProjection::toMapPath(const GeoPolygon &polygon)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF &ring : polygon) {
        path.addPolygon(toMap(ring));
        // Each ring is its own closed subpath; with odd-even fill, holes come out unfilled.
        path.closeSubpath();
    }
    return path;
}

double LambertProjection::squareKmPerPixel()
{
    // One unit of the sphere's radius is Scale pixels, so a pixel side is EarthRadiusKm / Scale km
    // and its square is the area.
    const double kmPerPixel = EarthRadiusKm / Scale;
    return kmPerPixel * kmPerPixel;
}
