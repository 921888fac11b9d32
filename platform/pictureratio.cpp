#include "pictureratio.h"

#include "picturefailure.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#endif

namespace PictureRatio {

namespace {

struct Decoded
{
    QImage image;
    QString error;
};

// Reads a picture in the format its name gives. Left to itself the reader
// first asks every image plugin whether it reads that format, which loads
// them all (and the JPEG library) for a PNG: milliseconds of the start. A
// file whose contents do not match its name is read the usual way.
Decoded readFile(const QString &file)
{
    QImageReader byName(file, QFileInfo(file).suffix().toLower().toLatin1());
    byName.setAutoDetectImageFormat(false);
    if (QImage image = byName.read(); !image.isNull())
        return {image, QString()};
    QImageReader reader(file);
    Decoded decoded{reader.read(), QString()};
    if (decoded.image.isNull())
        decoded.error = pictureReadFailure(reader);
    return decoded;
}

bool prescaledFor(qreal devicePixelRatio)
{
    return std::ranges::find(PrescaledRatios, devicePixelRatio) != PrescaledRatios.end();
}

// The picture drawn for a screen of this ratio, as drawn; or the copy of it
// prescaled for exactly this ratio, where there is one.
Decoded readDrawn(const QString &path, qreal devicePixelRatio)
{
    if (prescaledFor(devicePixelRatio)) {
        if (const QString prescaled = fileAt(path, devicePixelRatio); QFile::exists(prescaled)) {
            Decoded decoded = readFile(prescaled);
            decoded.image.setDevicePixelRatio(devicePixelRatio);
            return decoded;
        }
    }
    const int drawn = drawnRatioFor(devicePixelRatio);
    Decoded decoded = readFile(fileAt(path, drawn));
    decoded.image.setDevicePixelRatio(drawn);
    return decoded;
}

// Whether a picture was drawn at a finer ratio than the screen's (a 1x
// picture is shown as it is on any screen).
bool drawnFiner(const QImage &image, qreal devicePixelRatio)
{
    return image.devicePixelRatio() > 1 && image.devicePixelRatio() > devicePixelRatio;
}

// The size a picture drawn at a finer ratio is shown at on this screen: its
// 1x size times the screen's ratio, so that it keeps its logical size.
QSize screenSize(const QImage &image, qreal devicePixelRatio)
{
    if (!drawnFiner(image, devicePixelRatio))
        return image.size();
    const QSize onex = image.size() / image.devicePixelRatio();
    return QSize(int(std::lround(onex.width() * devicePixelRatio)), int(std::lround(onex.height() * devicePixelRatio)));
}

Decoded decode(const QString &path, qreal devicePixelRatio)
{
    Decoded decoded = readDrawn(path, devicePixelRatio);
    fitToScreen(decoded.image, devicePixelRatio);
    return decoded;
}

// Qt spreads converting or scaling a picture of this many pixels or more over
// worker threads that it starts on first use, and a thread started from
// another takes on that thread's scheduling policy for good.
constexpr qint64 picturePixelsQtSpreads = 2 * 65536;

bool qtWorksAlone(const QImage &image, qreal devicePixelRatio)
{
    const QSize shown = screenSize(image, devicePixelRatio);
    return qint64(image.width()) * image.height() < picturePixelsQtSpreads
        && qint64(shown.width()) * shown.height() < picturePixelsQtSpreads;
}

// What the read-ahead thread does for a picture: everything but the work
// that Qt would hand to its worker threads, which is left to the thread that
// takes the picture, so that those workers never inherit the reading
// thread's idle policy.
Decoded decodeAhead(const QString &path, qreal devicePixelRatio)
{
    Decoded decoded = readDrawn(path, devicePixelRatio);
    if (qtWorksAlone(decoded.image, devicePixelRatio))
        fitToScreen(decoded.image, devicePixelRatio);
    return decoded;
}

// A picture read ahead for one ratio.
using ReadingKey = std::pair<QString, qreal>;

// The read-ahead thread runs only on a processor that nothing else wants. At
// a merely lower priority the scheduler still lets it finish its time slice
// before the window system's server runs, and the window being built waits
// for that server's replies. A picture needed before the thread has begun it
// is read by the thread that needs it; one it has begun is waited for only so
// long, so on a busy machine, where the thread may hardly run, no window waits
// on it for longer than this.
constexpr std::chrono::milliseconds longestWaitForReader{20};

void runOnlyWhenIdle()
{
#ifdef __linux__
    // On Linux each thread has a policy and a nice value of its own; 0 means the caller.
    const sched_param none{};
    if (sched_setscheduler(0, SCHED_IDLE, &none) != 0)
        setpriority(PRIO_PROCESS, 0, 19);
#endif
}

// A picture to read ahead, decoded by whichever thread comes to it first:
// the read-ahead thread, or the one that needs it.
struct Reading
{
    QString path;
    qreal devicePixelRatio;
    std::atomic_flag begun;
    std::promise<Decoded> promise;
    std::future<Decoded> decoded = promise.get_future(); // taken once, by read()
};

// The pictures being read ahead, until read() takes them, and the threads
// reading them. Owned by the application object: the threads are stopped
// and waited for as its event loop ends, or at the latest as it is
// destroyed, while the Qt they decode with is still whole. After main()
// returns it would be too late: Qt's own statics are going away under them.
class Readings : public QObject
{
public:
    using QObject::QObject;
    ~Readings() override { stop(); }

    // Nothing more is read ahead: each thread finishes the picture it is
    // reading, and is waited for.
    void stop()
    {
        {
            const QMutexLocker lock(&mutex);
            for (const std::shared_ptr<Reading> &reading : std::as_const(pending))
                reading->begun.test_and_set();
            pending.clear();
        }
        for (std::future<void> &reader : readers)
            reader.wait();
        readers.clear();
    }

    QMutex mutex;
    QHash<ReadingKey, std::shared_ptr<Reading>> pending;
    std::vector<std::future<void>> readers; // touched on the main thread only
};

// The application's readings; made on first use, none without an application.
QPointer<Readings> &current()
{
    static QPointer<Readings> readings;
    return readings;
}

void stopReadingAhead()
{
    if (Readings *readings = current())
        readings->stop();
}

Readings *readings(bool make)
{
    QPointer<Readings> &readings = current();
    QCoreApplication *application = QCoreApplication::instance();
    if (!readings && make && application) {
        readings = new Readings(application);
        QObject::connect(application, &QCoreApplication::aboutToQuit, readings, &Readings::stop);
        // A program that never runs its event loop: as the application is destroyed.
        qAddPostRoutine(stopReadingAhead);
    }
    return readings;
}

} // namespace

QString fileAt(const QString &path, qreal ratio)
{
    if (ratio <= 1)
        return path;
    const QFileInfo file(path);
    const QString base = path.left(path.size() - file.fileName().size()) + file.completeBaseName();
    return QStringLiteral("%1@%2x.png").arg(base, QString::number(ratio));
}

// Premultiplied is the form the painter draws from: a picture with
// transparency kept as read would be converted again at every paint. Does
// nothing to a picture already so.
void fitToScreen(QImage &image, qreal devicePixelRatio)
{
    if (image.format() == QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (drawnFiner(image, devicePixelRatio)) {
        image = image.scaled(screenSize(image, devicePixelRatio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(devicePixelRatio);
    }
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
    std::shared_ptr<Reading> ahead;
    if (Readings *all = readings(false)) {
        const QMutexLocker lock(&all->mutex);
        ahead = all->pending.take({path, devicePixelRatio});
    }
    const bool begunAhead = ahead && ahead->begun.test_and_set();
    Decoded decoded;
    if (begunAhead && ahead->decoded.wait_for(longestWaitForReader) == std::future_status::ready) {
        decoded = ahead->decoded.get();
        fitToScreen(decoded.image, devicePixelRatio);
    } else {
        decoded = decode(path, devicePixelRatio);
    }
    if (decoded.image.isNull() && error)
        *error = decoded.error;
    return std::move(decoded.image);
}

void readAhead(const QStringList &paths, qreal devicePixelRatio)
{
    std::vector<std::shared_ptr<Reading>> queue;
    for (const QString &path : paths) {
        auto reading = std::make_shared<Reading>();
        reading->path = path;
        reading->devicePixelRatio = devicePixelRatio;
        queue.push_back(std::move(reading));
    }
    // Without an application nothing is read ahead: read() decodes every picture itself.
    Readings *all = readings(true);
    if (!all)
        return;
    const QMutexLocker lock(&all->mutex);
    for (const std::shared_ptr<Reading> &reading : queue)
        all->pending.insert({reading->path, devicePixelRatio}, reading);
    std::erase_if(all->readers, [](const std::future<void> &reader) {
        return reader.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // A thread of its own, not one of Qt's pool, whose threads would keep its
    // idle policy.
    all->readers.push_back(std::async(std::launch::async, [queue = std::move(queue)] {
        runOnlyWhenIdle();
        for (const std::shared_ptr<Reading> &reading : queue)
            if (!reading->begun.test_and_set())
                reading->promise.set_value(decodeAhead(reading->path, reading->devicePixelRatio));
    }));
}

bool isReadingAhead(const QString &path, qreal devicePixelRatio)
{
    Readings *all = readings(false);
    if (!all)
        return false;
    const QMutexLocker lock(&all->mutex);
    return all->pending.contains({path, devicePixelRatio});
}

} // namespace PictureRatio
