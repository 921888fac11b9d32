#pragma once

#include <QImage>
#include <QString>

// Writes a picture as a GIF file (giflib) with a palette of its own. The file
// gets the user's umask, and replaces an earlier one whole.
class GifWriter
{
public:
    // The image is reduced to at most 256 colours first: exactly when it has
    // no more, otherwise by Qt's quantiser. False when the file cannot be written.
    static bool write(const QImage &image, const QString &path, QString *error = nullptr);
};
