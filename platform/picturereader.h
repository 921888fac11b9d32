#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// The one way the program reads a picture it shows, from the asset tree or
// from its own design (":/art/..."): the picture drawn for the device pixel
// ratio of the screen it is shown on (see PictureRatio). A picture that is
// missing or does not decode ends the program with a message naming its file.
namespace PictureReader {

QImage image(const QString &path, qreal devicePixelRatio);
QPixmap pixmap(const QString &path, qreal devicePixelRatio);

// For a paint event, which no message may break into: a picture that cannot
// be read is null, and the program ends with the same message as soon as the
// paint is over.
QImage imageWhilePainting(const QString &path, qreal devicePixelRatio);

// For a copy decoded ahead of its use: null, without a word, when the picture
// cannot be read; the read that shows it reports that.
QImage imageAhead(const QString &path, qreal devicePixelRatio);

} // namespace PictureReader
