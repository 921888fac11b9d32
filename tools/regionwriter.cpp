/*
 * Turns a picture into a region file through cDIBSection and cDIBSectionRegion, reporting each
 * failure through the optional error string.
 */
#include "regionwriter.h"

#include "cdibsection.h"
#include "cdibsectionregion.h"

bool RegionWriter::write(const QImage &picture, QRgb transparent, const QString &path, QString *error)
{
    cDIBSection bitmap;
    if (!bitmap.Create(picture.width(), picture.height())) {
        if (error)
            *error = QStringLiteral("cannot make a %1 x %2 bitmap for %3").arg(picture.width()).arg(picture.height()).arg(path);
        return false;
    }
    bitmap.LoadPictureBlt(picture.convertToFormat(QImage::Format_RGB32));

    cDIBSectionRegion region;
    // The transparent colour is packed as red + 256 * green + 65536 * blue, with red in the lowest
    // byte.
    region.Create(bitmap, qRed(transparent) + 256 * qGreen(transparent) + 65536 * qBlue(transparent));
    try {
        // Save can fail by returning false or by throwing RegionError; both end as false, and only
        // the thrown one fills in the error.
        return region.Save(path);
    } catch (const RegionError &failure) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, failure.description());
        return false;
    }
}
