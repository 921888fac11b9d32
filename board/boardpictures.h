#pragma once

#include <QPixmap>
#include <QString>

// Pictures the board shows. Asset pictures are decoded once and then shared
// through Qt's pixmap cache, since every new game puts 48 button pictures back.
namespace BoardPictures {

// A picture of the asset tree; a file that is missing or does not decode ends
// the program with a message naming it.
QPixmap fromFile(const QString &path);

// Decodes an asset picture into the shared cache ahead of its use, so that
// answering does not wait for the decoder. Says nothing when the file does not
// decode: fromFile reports that when the picture is really needed.
void prefetch(const QString &path);
// Drops a picture from the shared cache; boxes showing it keep their copy.
void forget(const QString &path);

// A picture of the board's own design (":/art/...").
QPixmap design(const QString &resource);

} // namespace BoardPictures
