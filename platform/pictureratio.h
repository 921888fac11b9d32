#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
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
// A picture given to readAhead() is taken from there, waiting briefly for it
// if need be.
QImage read(const QString &path, qreal devicePixelRatio, QString *error = nullptr);

// Starts reading pictures on another thread, in this order, so that they are
// decoded while the caller builds the rest of a window. Each is kept until
// read() takes it, once; a second read() of the same file decodes it again.
// The thread runs only on a processor that would otherwise be idle: it takes
// the time that the window system and the program's main thread leave over. A
// picture that read() asks for before the thread has come to it, read()
// decodes itself; one the thread is reading, read() waits for a few
// milliseconds at most before it decodes it too. At the program's end the
// thread finishes only the picture it is reading.
void readAhead(const QStringList &paths, qreal devicePixelRatio);

// Whether readAhead() has this picture for this ratio, read or not, and
// read() has not taken it yet.
bool isReadingAhead(const QString &path, qreal devicePixelRatio);

} // namespace PictureRatio
