#include "pngwriter.h"

#include <QByteArray>
#include <QSaveFile>
#include <png.h>

namespace {

// Middling: the build writes hundreds of these, and the files change little
// above it.
constexpr int compressionLevel = 6;

void appendToBuffer(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

void flushNothing(png_structp)
{
}

// The file's bytes; empty when libpng refuses the picture.
QByteArray encoded(const QImage &rows, bool alpha)
{
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // libpng reports its errors by jumping back here; nothing with a
    // destructor is made between here and the last libpng call.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendToBuffer, flushNothing);
    png_set_IHDR(png, info, png_uint_32(rows.width()), png_uint_32(rows.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, compressionLevel);
    png_write_info(png, info);
    for (int y = 0; y < rows.height(); ++y)
        png_write_row(png, rows.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

bool failed(QString *error, const QString &description)
{
    if (error)
        *error = description;
    return false;
}

} // namespace

bool PngWriter::write(const QImage &image, const QString &path, QString *error)
{
    if (image.isNull())
        return failed(error, QStringLiteral("no picture to write to %1").arg(path));
    const bool alpha = image.hasAlphaChannel();
    // Byte order R, G, B (, A), not premultiplied: the order PNG stores.
    const QImage rows = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const QByteArray bytes = encoded(rows, alpha);
    if (bytes.isEmpty())
        return failed(error, QStringLiteral("cannot encode %1").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return failed(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}
