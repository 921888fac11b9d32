/*
 * Writes a QImage as a one-frame GIF: toIndexed makes an 8-bit indexed copy, and write builds a
 * giflib palette from its colour table, padded to a power of two. It then streams the rows through
 * giflib into a ".part" file beside the target and renames that over the target. On every failure
 * after the draft is created, the draft is removed and the reason goes to error when one is given.
 */
#include "gifwriter.h"

#include <QFile>
#include <QHash>
#include <gif_lib.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// An indexed copy: exact when the image has at most 256 colours, so that
// flat art keeps its colours untouched.
QImage toIndexed(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> indexOf;
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    QList<QRgb> palette;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *source = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *target = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            // The OR forces full alpha, so each colour is keyed the same way.
            const QRgb colour = source[x] | 0xff000000;
            auto it = indexOf.find(colour);
            if (it == indexOf.end()) {
                // A 257th distinct colour abandons the exact copy, and the whole image goes
                // through Qt's dithered conversion instead.
                if (palette.size() == 256)
                    return rgb.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::PreferDither);
                it = indexOf.insert(colour, int(palette.size()));
                palette << colour;
            }
            // Indices are handed out in order of first appearance, scanning rows from the top.
            target[x] = uchar(*it);
        }
    }
    indexed.setColorTable(palette);
    return indexed;
}

struct ColourMapDeleter
{
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

} // namespace

bool GifWriter::write(const QImage &image, const QString &path, QString *error)
{
    const QImage indexed = toIndexed(image);
    const QList<QRgb> table = indexed.colorTable();

    // giflib wants a power-of-two palette of at least two entries.
    int bits = 1;
    // Smallest bits with 2^bits at least the palette size, and never below 1: 5 colours give bits
    // 3, an 8-entry map; 1 colour gives 2 entries.
    while ((1 << bits) < table.size())
        ++bits;
    std::unique_ptr<ColorMapObject, ColourMapDeleter> palette(GifMakeMapObject(1 << bits, nullptr));
    if (!palette) {
        if (error)
            *error = QStringLiteral("out of memory for a GIF palette");
        return false;
    }
    for (int i = 0; i < palette->ColorCount; ++i) {
        // Padding entries past the image's colours are black; no pixel refers to them.
        const QRgb colour = i < table.size() ? table[i] : qRgb(0, 0, 0);
        palette->Colors[i] = {GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))};
    }

    // giflib would create the file itself, owner-only whatever the umask.
    // The picture is written to a file of our own beside it, made with the
    // user's umask, and renamed into place whole.
    const QByteArray target = QFile::encodeName(path);
    const QByteArray draft = target + ".part";
    ::unlink(draft.constData());
    // The stale draft was just unlinked, so O_EXCL fails only if the draft reappears in between;
    // the mode 0666 is reduced by the umask.
    const int fd = ::open(draft.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    int status = 0;
    // Once this succeeds, EGifCloseFile below closes fd along with the GIF.
    GifFileType *gif = EGifOpenFileHandle(fd, &status);
    if (!gif) {
        ::close(fd);
        ::unlink(draft.constData());
        if (error)
            *error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromUtf8(GifErrorString(status)));
        return false;
    }
    // bits sets the colour resolution; the image has no local map and is not interlaced, so rows
    // go out top to bottom.
    bool written = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, palette.get()) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; written && y < indexed.height(); ++y)
        written = EGifPutLine(gif, const_cast<GifPixelType *>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    // The write error is read before closing, because closing ends gif; afterwards status holds
    // only the close's error.
    const int writeError = gif->Error;
    const bool closed = EGifCloseFile(gif, &status) == GIF_OK; // closes fd as well
    // A failed write is reported with the write's error, a failed close with the close's.
    if (!written || !closed) {
        ::unlink(draft.constData());
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromUtf8(GifErrorString(written ? status : writeError)));
        return false;
    }
    // rename replaces an existing file at target in one step, so the path holds either the earlier
    // GIF or the whole new one.
    if (::rename(draft.constData(), target.constData()) != 0) {
        // errno is kept before unlink can change it.
        const int renameError = errno;
        ::unlink(draft.constData());
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(renameError)));
        return false;
    }
    return true;
}
