#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>

// Pictures drawn for more than one pixel ratio. Beside a picture drawn at 1x
// ("map.png", "plain/7.gif") lie the same picture drawn at 2x and 3x under
// Qt's suffix ("map@2x.png", "plain/7@2x.png"), always PNG.
// A picture may also have copies for the fractional ratios of common scaled
// screens ("menu_title@1.5x.png"; the build makes them for the menu's
// pictures): its 2x drawing as fitToScreen() shows it there, scaled once by
// the build instead of at every start.
namespace PictureRatio {

inline constexpr std::array<int, 2> HighRatios{2, 3};
inline constexpr std::array<qreal, 3> PrescaledRatios{1.25, 1.5, 1.75};

// The file of a picture at a ratio ("@2x", "@1.5x"); the path itself for ratio 1.
QString fileAt(const QString &path, qreal ratio);

// The ratio of the pictures a screen with this device pixel ratio shows: the
// smallest drawn one at or above it, or the largest there is.
int drawnRatioFor(qreal devicePixelRatio);

// Brings a picture as drawn, with its drawn ratio set, into the form a screen
// of this ratio shows: premultiplied when it has transparency, and scaled
// down smoothly when it was drawn finer than the screen.
void fitToScreen(QImage &image, qreal devicePixelRatio);

// Reads the picture for a device pixel ratio and gives it that ratio: at 1
// exactly the 1x file; at a ratio it has a prescaled copy for, that copy;
// between drawn ratios otherwise the next larger one, scaled down smoothly.
// A null image (with the reader's error) when the file does not decode.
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
// milliseconds at most before it decodes it too. The reading belongs to the
// application object: when its event loop ends, or at the latest when it is
// destroyed, the thread finishes only the picture it is reading and is waited
// for. Without an application object nothing is read ahead.
void readAhead(const QStringList &paths, qreal devicePixelRatio);

// Whether readAhead() has this picture for this ratio, read or not, and
// read() has not taken it yet.
bool isReadingAhead(const QString &path, qreal devicePixelRatio);

} // namespace PictureRatio
