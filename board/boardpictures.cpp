#include "boardpictures.h"

#include "failure.h"
#include "picturefailure.h"

#include <QDir>
#include <QImageReader>
#include <QPixmapCache>

namespace BoardPictures {

QPixmap fromFile(const QString &path)
{
    QPixmap picture;
    if (QPixmapCache::find(path, &picture))
        return picture;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        fatalError(QStringLiteral("Cannot load the picture \"%1\": %2")
                       .arg(QDir::toNativeSeparators(path), pictureReadFailure(reader)));
    picture = QPixmap::fromImage(image);
    QPixmapCache::insert(path, picture);
    return picture;
}

void prefetch(const QString &path)
{
    QPixmap picture;
    if (QPixmapCache::find(path, &picture))
        return;
    const QImage image = QImageReader(path).read();
    if (!image.isNull())
        QPixmapCache::insert(path, QPixmap::fromImage(image));
}

void forget(const QString &path)
{
    QPixmapCache::remove(path);
}

QPixmap design(const QString &resource)
{
    // Shared like the asset pictures: each new board would otherwise decode the maps again.
    QPixmap picture;
    if (QPixmapCache::find(resource, &picture))
        return picture;
    if (!picture.load(resource))
        fatalError(QStringLiteral("The board's design picture %1 is missing from the program.").arg(resource));
    QPixmapCache::insert(resource, picture);
    return picture;
}

} // namespace BoardPictures
