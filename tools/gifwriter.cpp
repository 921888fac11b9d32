#include "gifwriter.h"

#include <QFile>
#include <QHash>
#include <gif_lib.h>
#include <memory>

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
            const QRgb colour = source[x] | 0xff000000;
            auto it = indexOf.find(colour);
            if (it == indexOf.end()) {
                if (palette.size() == 256)
                    return rgb.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::PreferDither);
                it = indexOf.insert(colour, int(palette.size()));
                palette << colour;
            }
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
    while ((1 << bits) < table.size())
        ++bits;
    std::unique_ptr<ColorMapObject, ColourMapDeleter> palette(GifMakeMapObject(1 << bits, nullptr));
    if (!palette) {
        if (error)
            *error = QStringLiteral("out of memory for a GIF palette");
        return false;
    }
    for (int i = 0; i < palette->ColorCount; ++i) {
        const QRgb colour = i < table.size() ? table[i] : qRgb(0, 0, 0);
        palette->Colors[i] = {GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))};
    }

    int status = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &status);
    if (!gif) {
        if (error)
            *error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromUtf8(GifErrorString(status)));
        return false;
    }
    bool written = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, palette.get()) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; written && y < indexed.height(); ++y)
        written = EGifPutLine(gif, const_cast<GifPixelType *>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    const int writeError = gif->Error;
    const bool closed = EGifCloseFile(gif, &status) == GIF_OK;
    if ((!written || !closed) && error)
        *error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromUtf8(GifErrorString(written ? status : writeError)));
    return written && closed;
}
