#include "boardpictures.h"

#include "failure.h"
#include "pictureratio.h"

#include <QDir>
#include <QPixmapCache>

namespace BoardPictures {

namespace {

// One entry per picture and screen ratio: a board on a 2x screen shares the 2x ones.
QString cacheKey(const QString &path, qreal ratio)
{
    return ratio == 1 ? path : QStringLiteral("%1@%2").arg(path).arg(ratio);
}

QPixmap read(const QString &path, qreal ratio)
{
    QString error;
    const QImage image = PictureRatio::read(path, ratio, &error);
    if (image.isNull())
        fatalError(QStringLiteral("Cannot load the picture \"%1\": %2")
                       .arg(QDir::toNativeSeparators(PictureRatio::fileAt(path, PictureRatio::drawnRatioFor(ratio))),
                            error));
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap fromFile(const QString &path, qreal ratio, bool keep)
{
    const QString key = cacheKey(path, ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = read(path, ratio);
    if (keep)
        QPixmapCache::insert(key, picture);
    return picture;
}

void prefetch(const QString &path, qreal ratio)
{
    const QString key = cacheKey(path, ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return;
    const QImage image = PictureRatio::read(path, ratio);
    if (!image.isNull())
        QPixmapCache::insert(key, QPixmap::fromImage(image));
}

void forget(const QString &path, qreal ratio)
{
    QPixmapCache::remove(cacheKey(path, ratio));
}

QPixmap design(const QString &resource, qreal ratio)
{
    // Shared like the asset pictures: each new board would otherwise decode the maps again.
    const QString key = cacheKey(resource, ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    const QImage image = PictureRatio::read(resource, ratio);
    if (image.isNull())
        fatalError(QStringLiteral("The board's design picture %1 is missing from the program.").arg(resource));
    picture = QPixmap::fromImage(image);
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace BoardPictures
