#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>

// Pictures drawn for more than one pixel ratio. Beside a picture drawn at 1x
// ("map.png", "plain/7.gif") lie the same picture drawn at 2x and 3x under
// Qt's suffix ("map@2x.png", "plain/7@2x.png"), always PNG.
namespace PictureRatio {

inline constexpr std::array<int, 2> HighRatios{2, 3};

// The file of a picture drawn at a ratio; the path itself for ratio 1.
QString fileAt(const QString &path, int ratio);

// The ratio of the pictures a screen with this device pixel ratio shows: the
// smallest drawn one at or above it, or the largest there is.
int drawnRatioFor(qreal devicePixelRatio);

// Reads the picture for a device pixel ratio and gives it that ratio: at 1
// exactly the 1x file; between drawn ratios the next larger one, scaled down
// smoothly. A null image (with the reader's error) when the file does not decode.
QImage read(const QString &path, qreal devicePixelRatio, QString *error = nullptr);

} // namespace PictureRatio
