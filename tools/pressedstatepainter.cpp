/*
 * Turns a state's white-on-black mask into a pressed-block picture. A first pass marks the white
 * pixels and their bounding box, and a second pass colours each marked pixel. The face steps from
 * FaceTop to FaceBottom over the box's height in FaceSteps bands, and pixels within the bevel of
 * the region's edge are darkened or lightened by the side that edge lies on. Pixels outside the
 * region stay black.
 */
#include "pressedstatepainter.h"

#include <QColor>
#include <algorithm>
#include <vector>

namespace {

const QColor FaceTop(206, 178, 112);
const QColor FaceBottom(168, 138, 78);
constexpr int FaceSteps = 12; // few colours, so the GIF keeps them exactly

// A linear blend per channel: t = 0 gives a and t = 1 gives b. The result is opaque.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

QImage PressedStatePainter::paint(const QImage &mask, int ratio)
{
    const QImage rgb = mask.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width(), height = rgb.height();
    std::vector<bool> inside(size_t(width) * height);
    int top = height, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if ((row[x] | 0xff000000) == qRgb(255, 255, 255)) {
                inside[size_t(y) * width + x] = true;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    // Everything beyond the picture counts as outside, so a region touching the picture's edge
    // gets a bevel there too.
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height && inside[size_t(y) * width + x]; };
    // Scaled by the ratio so that the bevel covers the same width in 1x pixels.
    const int bevel = BevelWidth * ratio;

    QImage block(mask.size(), QImage::Format_RGB32);
    block.fill(Qt::black);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (!in(x, y))
                continue;
            // Integer banding: with top 10, bottom 120 and 12 steps, y = 65 gives (55 * 11) / 110
            // = 5, which is 5/11 of the way down. A one-row region takes step 0.
            const int step = bottom > top ? (y - top) * (FaceSteps - 1) / (bottom - top) : 0;
            QColor colour = mix(FaceTop, FaceBottom, double(step) / (FaceSteps - 1));
            // Pressed in: the light falls from the top left, so the near
            // (top-left) walls lie in shadow and the far walls catch the light.
            for (int d = 1; d <= bevel; ++d) {
                const double strength = 1.0 - double(d - 1) / bevel;
                if (!in(x - d, y) || !in(x, y - d) || !in(x - d, y - d)) {
                    colour = mix(colour, QColor(60, 44, 20), 0.65 * strength);
                    break;
                }
                if (!in(x + d, y) || !in(x, y + d) || !in(x + d, y + d)) {
                    colour = mix(colour, QColor(255, 244, 214), 0.6 * strength);
                    break;
                }
            }
            block.setPixel(x, y, colour.rgb());
        }
    return block;
}
