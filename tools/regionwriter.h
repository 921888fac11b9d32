#pragma once

#include <QImage>
#include <QString>

// Writes a region file the way the game's own classes make one: the picture
// is copied into a cDIBSection, cDIBSectionRegion::Create keeps every pixel
// that is not the transparent colour, and Save writes the rectangle list.
class RegionWriter
{
public:
    static bool write(const QImage &picture, QRgb transparent, const QString &path, QString *error = nullptr);
};
