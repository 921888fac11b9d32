#include "boardpictures.h"

#include "picturereader.h"

#include <QPixmapCache>

namespace BoardPictures {

namespace {

// One entry per picture and screen ratio: a board on a 2x screen shares the 2x ones.
QString cacheKey(const QString &path, qreal ratio)
{
    return ratio == 1 ? path : QStringLiteral("%1@%2").arg(path).arg(ratio);
}

} // namespace

QPixmap fromFile(const QString &path, qreal ratio, bool keep)
{
    const QString key = cacheKey(path, ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = PictureReader::pixmap(path, ratio);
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
    const QImage image = PictureReader::imageAhead(path, ratio);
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
    picture = PictureReader::pixmap(resource, ratio);
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace BoardPictures
