#pragma once

#include <QPixmap>
#include <QString>

// Pictures the board shows, read for the device pixel ratio of the board's
// screen (the 1x file at ratio 1). Asset pictures that every game shows again
// are decoded once and then shared through Qt's pixmap cache; the others are
// cached only while a question may show them.
namespace BoardPictures {

// A picture of the asset tree; a file that is missing or does not decode ends
// the program with a message naming it. Kept in the shared cache when asked.
QPixmap fromFile(const QString &path, qreal ratio = 1, bool keep = true);

// Decodes an asset picture into the shared cache ahead of its use, so that
// answering does not wait for the decoder. Says nothing when the file does not
// decode: fromFile reports that when the picture is really needed.
void prefetch(const QString &path, qreal ratio = 1);
// Drops a picture from the shared cache; boxes showing it keep their copy.
void forget(const QString &path, qreal ratio = 1);

// A picture of the board's own design (":/art/..."), read like the others.
QPixmap design(const QString &resource, qreal ratio = 1);

} // namespace BoardPictures
