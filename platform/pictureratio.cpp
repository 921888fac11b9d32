#include "pictureratio.h"

#include "picturefailure.h"

#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace PictureRatio {

QString fileAt(const QString &path, int ratio)
{
    if (ratio <= 1)
        return path;
    const QFileInfo file(path);
    const QString base = path.left(path.size() - file.fileName().size()) + file.completeBaseName();
    return QStringLiteral("%1@%2x.png").arg(base).arg(ratio);
}

int drawnRatioFor(qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1.0)
        return 1;
    for (const int ratio : HighRatios)
        if (devicePixelRatio <= ratio)
            return ratio;
    return HighRatios.back();
}

QImage read(const QString &path, qreal devicePixelRatio, QString *error)
{
    const int drawn = drawnRatioFor(devicePixelRatio);
    QImageReader reader(fileAt(path, drawn));
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = pictureReadFailure(reader);
        return image;
    }
    if (drawn > 1 && devicePixelRatio < drawn) {
        // The 1x size times the screen's ratio, so the picture keeps its logical size.
        const QSize onex = image.size() / drawn;
        const QSize target(int(std::lround(onex.width() * devicePixelRatio)),
                           int(std::lround(onex.height() * devicePixelRatio)));
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(devicePixelRatio);
    } else {
        image.setDevicePixelRatio(drawn);
    }
    return image;
}

} // namespace PictureRatio
