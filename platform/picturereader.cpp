/*
 * Wraps PictureRatio::read in three reactions to a picture that does not decode: ending at once,
 * ending after the paint through a queued call on the application, or a silent null. Failure
 * messages name the file drawn for the ratio.
 */
#include "picturereader.h"

#include "failure.h"
#include "pictureratio.h"

#include <QCoreApplication>
#include <QDir>
#include <utility>

namespace PictureReader {

namespace {

QString failure(const QString &path, qreal devicePixelRatio, const QString &error)
{
    return QStringLiteral("Cannot load the picture \"%1\": %2")
        .arg(QDir::toNativeSeparators(PictureRatio::fileAt(path, PictureRatio::drawnRatioFor(devicePixelRatio))),
             error);
}

} // namespace

QImage image(const QString &path, qreal devicePixelRatio)
{
    QString error;
    QImage picture = PictureRatio::read(path, devicePixelRatio, &error);
    if (picture.isNull())
        fatalError(failure(path, devicePixelRatio, error));
    return picture;
}

QPixmap pixmap(const QString &path, qreal devicePixelRatio)
{
    // Handed over, not copied: the picture was read for this pixmap alone.
    return QPixmap::fromImage(image(path, devicePixelRatio));
}

QImage imageWhilePainting(const QString &path, qreal devicePixelRatio)
{
    QString error;
    QImage picture = PictureRatio::read(path, devicePixelRatio, &error);
    if (picture.isNull())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [message = failure(path, devicePixelRatio, error)] { fatalError(message); },
            Qt::QueuedConnection);
    // Returned null at once; the queued call runs fatalError only once control reaches the event
    // loop.
    return picture;
}

QImage imageAhead(const QString &path, qreal devicePixelRatio)
{
    return PictureRatio::read(path, devicePixelRatio);
}

} // namespace PictureReader
