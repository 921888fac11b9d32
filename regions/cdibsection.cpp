/*
 * Keeps a 24-bit bottom-up bitmap in a byte vector and moves its pixels to and from QImages. Each
 * copy in or out is first clipped by clipCopy and converted to BGR888, so its bytes line up with
 * the stored rows. It is then combined byte by byte through RasterOperation, with rows flipped
 * because memory stores the top row last. Create sets the size and memory that the other methods
 * need; without memory they return early or yield nothing. A single process-wide message handler
 * reports the clipboard refusal.
 */
#include "cdibsection.h"

#include "randomsource.h"
#include "rounding.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Function-local static, so setMessageHandler and showMessage share one handler whatever order
// statics are initialised in.
cDIBSection::MessageHandler &messageHandler()
{
    static cDIBSection::MessageHandler handler;
    return handler;
}

void showMessage(const QString &text)
{
    if (const auto &handler = messageHandler()) {
        handler(text);
        return;
    }
    // A message box needs a widgets application; without one the text is dropped.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
    box.exec();
}

// Applies a ternary raster operation to bytes: bit k of the operation's index
// byte is the result for pattern/source/destination bits (P S D) = k. The
// pattern is always the white brush, so only bits 4 to 7 matter.
class RasterOperation
{
public:
    explicit RasterOperation(qint32 rop)
    {
        // Bits 4 to 7 of the index are the cases whose pattern bit is 1. Each becomes an all-zero
        // or all-one byte mask, so apply combines eight bits per step.
        const int index = (rop >> 16) & 0xFF;
        for (int k = 0; k < 4; ++k)
            m_minterm[k] = (index >> (4 + k)) & 1 ? 0xFF : 0x00;
    }
    // True when each source value gives one result whatever the destination bit is; PaintPicture
    // then skips copying the target area.
    bool ignoresDestination() const { return m_minterm[0] == m_minterm[1] && m_minterm[2] == m_minterm[3]; }

    void apply(const uchar *source, uchar *destination, qsizetype count) const
    {
        for (qsizetype i = 0; i < count; ++i) {
            const uchar s = source[i];
            const uchar d = destination[i];
            // Each output bit takes the mask chosen by its own source and destination bits; for
            // example, masks 00, FF, 00, FF leave the destination unchanged.
            destination[i] = uchar((m_minterm[0] & ~s & ~d) | (m_minterm[1] & ~s & d) | (m_minterm[2] & s & ~d)
                                   | (m_minterm[3] & s & d));
        }
    }

private:
    uchar m_minterm[4]; // results for (S D) = 00, 01, 10, 11
};

// The part of a copy of size (width, height) from (sourceLeft, sourceTop) to
// (destLeft, destTop) that lies inside both the source and the target; empty
// when nothing overlaps. Computed in 64 bits so no position can overflow.
struct CopyArea {
    qint32 sourceLeft = 0, sourceTop = 0, destLeft = 0, destTop = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

CopyArea clipCopy(qint64 sourceLeft, qint64 sourceTop, qint64 sourceWidth, qint64 sourceHeight, qint64 destLeft,
                  qint64 destTop, qint64 destWidth, qint64 destHeight, qint64 width, qint64 height)
{
    auto clipAxis = [](qint64 source, qint64 sourceSize, qint64 dest, qint64 destSize, qint64 length, qint32 &outSource,
                       qint32 &outDest, qint32 &outLength) {
        // Example: source width 10, target width 5, source -2, dest 0, length 8. Skip is 2 and end
        // is min(8, 12, 5) = 5, so 3 pixels go from source 0 to dest 2.
        qint64 skip = std::max({qint64(0), -source, -dest});
        qint64 end = std::min({length, sourceSize - source, destSize - dest});
        outLength = end > skip ? qint32(end - skip) : 0;
        // The clamps keep starting positions inside their images even when the length comes out
        // zero, so the narrowing to 32 bits holds.
        outSource = qint32(std::clamp(source + skip, qint64(0), sourceSize));
        outDest = qint32(std::clamp(dest + skip, qint64(0), destSize));
    };
    CopyArea area;
    clipAxis(sourceLeft, sourceWidth, destLeft, destWidth, width, area.sourceLeft, area.destLeft, area.width);
    clipAxis(sourceTop, sourceHeight, destTop, destHeight, height, area.sourceTop, area.destTop, area.height);
    return area;
}

uchar randomByte(RandomSource &random)
{
    // Scales the source's next value by 255 and rounds it with nearestEven before narrowing it to
    // a byte.
    return uchar(nearestEven(random.next() * 255.0));
}

} // namespace

cDIBSection::~cDIBSection()
{
    ClearUp();
}

void cDIBSection::setMessageHandler(MessageHandler handler)
{
    messageHandler() = std::move(handler);
}

bool cDIBSection::CopyToClipboard(bool bAsDIB)
{
    // Without a graphical application there is no screen and no clipboard.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    if (bAsDIB) {
        showMessage(QStringLiteral("I don't know how to put a DIB on the clipboard! Copy as bitmap instead!!!"));
        return false;
    }
    if (!hDib())
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setImage(hdc());
    // Success is judged by reading the clipboard back, so a clipboard that did not take the image
    // reports false.
    return !clipboard->image().isNull();
}

bool cDIBSection::Create(qint32 lWidth, qint32 lHeight)
{
    // Clearing first means every failed Create leaves no bitmap and a size of 0 by 0.
    ClearUp();
    if (lWidth <= 0 || lHeight <= 0)
        return false;
    // Rows are padded to a multiple of 4 bytes; width 5 gives 15 bytes and (15 + 3) / 4 * 4 = 16.
    // The 64-bit arithmetic keeps the product exact before the limit check.
    const qint64 bytesPerLine = (qint64(lWidth) * 3 + 3) / 4 * 4;
    const qint64 bytes = bytesPerLine * lHeight;
    if (bytes > MaxBitmapBytes)
        return false;
    // Allocation failure becomes false instead of an exception; the width and height are set only
    // once the memory exists.
    try {
        m_bits.assign(size_t(bytes), 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    m_width = lWidth;
    m_height = lHeight;
    return true;
}

void cDIBSection::CreateFromPicture(const QImage &picThis)
{
    if (Create(picThis.width(), picThis.height()))
        LoadPictureBlt(picThis);
}

qint32 cDIBSection::BytesPerScanLine() const
{
    // This is the same formula as Create uses, so row() offsets match the allocated size.
    return qint32((qint64(m_width) * 3 + 3) / 4 * 4);
}

void cDIBSection::LoadPictureBlt(const QImage &lhDC, qint32 lSrcLeft, qint32 lSrcTop, qint32 lSrcWidth,
                                 qint32 lSrcHeight, qint32 eRop)
{
    if (!hDib() || lhDC.isNull())
        return;
    // Negative sizes become this bitmap's own size before clipping, and the destination is always
    // this bitmap's (0, 0).
    const CopyArea area = clipCopy(lSrcLeft, lSrcTop, lhDC.width(), lhDC.height(), 0, 0, m_width, m_height,
                                   lSrcWidth < 0 ? m_width : lSrcWidth, lSrcHeight < 0 ? m_height : lSrcHeight);
    if (area.isEmpty())
        return;
    // Only the clipped part is converted, and BGR888 gives each scanline the blue, green, red byte
    // order of the stored rows.
    const QImage source = lhDC.copy(area.sourceLeft, area.sourceTop, area.width, area.height)
                              .convertToFormat(QImage::Format_BGR888);
    const RasterOperation operation(eRop);
    for (qint32 y = 0; y < area.height; ++y) {
        // Image row r lives in memory row height - 1 - r; in a bitmap 10 high, top row 0 is memory
        // row 9.
        uchar *target = row(m_height - 1 - (area.destTop + y)) + qsizetype(area.destLeft) * 3;
        operation.apply(source.constScanLine(y), target, qsizetype(area.width) * 3);
    }
}

void cDIBSection::PaintPicture(QImage &lhDC, qint32 lDestLeft, qint32 lDestTop, qint32 lDestWidth,
                               qint32 lDestHeight, qint32 lSrcLeft, qint32 lSrcTop, qint32 eRop) const
{
    if (!hDib() || lhDC.isNull())
        return;
    const CopyArea area = clipCopy(lSrcLeft, lSrcTop, m_width, m_height, lDestLeft, lDestTop, lhDC.width(),
                                   lhDC.height(), lDestWidth < 0 ? m_width : lDestWidth,
                                   lDestHeight < 0 ? m_height : lDestHeight);
    if (area.isEmpty())
        return;
    // Paletted and one-bit images cannot be painted on; the copy makes them true colour.
    if (lhDC.format() == QImage::Format_Indexed8 || lhDC.format() == QImage::Format_Mono
        || lhDC.format() == QImage::Format_MonoLSB)
        lhDC.convertTo(QImage::Format_RGB32);

    const RasterOperation operation(eRop);
    // When the result depends on the destination, the current target pixels are copied in;
    // otherwise a fresh image of the area is wholly overwritten.
    QImage combined = operation.ignoresDestination()
                          ? QImage(area.width, area.height, QImage::Format_BGR888)
                          : lhDC.copy(area.destLeft, area.destTop, area.width, area.height)
                                .convertToFormat(QImage::Format_BGR888);
    for (qint32 y = 0; y < area.height; ++y) {
        const uchar *source = row(m_height - 1 - (area.sourceTop + y)) + qsizetype(area.sourceLeft) * 3;
        operation.apply(source, combined.scanLine(y), qsizetype(area.width) * 3);
    }
    QPainter painter(&lhDC);
    // Source composition replaces the target pixels instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.destLeft, area.destTop, combined);
}

QImage cDIBSection::hdc() const
{
    if (!hDib())
        return QImage();
    QImage image(m_width, m_height, QImage::Format_BGR888);
    // Flips memory rows into top-down order and copies width × 3 bytes of each, leaving out the
    // row padding.
    for (qint32 y = 0; y < m_height; ++y)
        std::memcpy(image.scanLine(y), row(m_height - 1 - y), size_t(m_width) * 3);
    return image;
}

void cDIBSection::RandomiseBits(bool bGray)
{
    if (!hDib())
        return;
    RandomSource &random = RandomSource::current();
    // Reseeding from the time of day on every call starts each call on a new sequence.
    random.seedFromTimeOfDay();
    if (bGray) {
        // Grey mode goes in memory order, bottom row first, with one draw per pixel used for all
        // three channels.
        for (qint32 y = 0; y < m_height; ++y) {
            uchar *pixel = row(y);
            for (qint32 x = 0; x < m_width; ++x, pixel += 3)
                pixel[0] = pixel[1] = pixel[2] = randomByte(random);
        }
    } else {
        // Colour mode walks column by column, each column from memory row 0. Blue is set to zero,
        // then green and red each take a draw, so this order decides which pixel receives which
        // value.
        for (qint32 x = 0; x < m_width; ++x) {
            for (qint32 y = 0; y < m_height; ++y) {
                uchar *pixel = row(y) + qsizetype(x) * 3;
                pixel[0] = 0;
                pixel[1] = randomByte(random);
                pixel[2] = randomByte(random);
            }
        }
    }
}

void cDIBSection::ClearUp()
{
    // Swapping with an empty vector also frees the capacity, which clear would keep.
    std::vector<uchar>().swap(m_bits);
    m_width = 0;
    m_height = 0;
}

std::unique_ptr<cDIBSection> cDIBSection::Resample(qint32 lNewHeight, qint32 lNewWidth) const
{
    if (!hDib())
        return nullptr;
    auto target = std::make_unique<cDIBSection>();
    // Create checks the new size; a size it refuses gives nullptr.
    if (!target->Create(lNewWidth, lNewHeight))
        return nullptr;
    // At equal size both bitmaps have the same row length, so copying the vector keeps the layout
    // exact.
    if (lNewWidth == m_width && lNewHeight == m_height)
        target->m_bits = m_bits;
    else
        ResampleInto(*target);
    return target;
}

void cDIBSection::ResampleInto(cDIBSection &target) const
{
    // Single precision and the divisor being the target size itself are part
    // of the result: the last source row and column never get full weight.
    const float xScale = float(m_width - 1) / float(target.m_width);
    const float yScale = float(m_height - 1) / float(target.m_height);
    // The vertical blends are rounded to whole values before the horizontal blend, which is
    // rounded again.
    auto nearest = [](float value) { return float(nearestEven(value)); };

    for (qint32 y = 0; y < target.m_height; ++y) {
        const float sy = yScale * float(y);
        const float floorY = std::floor(sy);
        const float fy = sy - floorY;
        // For a source one pixel high, yScale is 0, so both neighbours are row 0.
        const qint32 iy = std::min(qint32(floorY), m_height - 1);
        const uchar *upper = row(iy);
        const uchar *lower = row(std::min(iy + 1, m_height - 1));
        uchar *out = target.row(y);
        for (qint32 x = 0; x < target.m_width; ++x) {
            const float sx = xScale * float(x);
            const float floorX = std::floor(sx);
            const float fx = sx - floorX;
            const qint32 ix = std::min(qint32(floorX), m_width - 1);
            const qsizetype left = qsizetype(ix) * 3;
            const qsizetype right = qsizetype(std::min(ix + 1, m_width - 1)) * 3;
            for (int channel = 0; channel < 3; ++channel) {
                const float a = upper[left + channel], b = upper[right + channel];
                const float c = lower[left + channel], d = lower[right + channel];
                const float leftValue = nearest((1 - fy) * a + fy * c);
                const float rightValue = nearest((1 - fy) * b + fy * d);
                const float value = nearest((1 - fx) * leftValue + fx * rightValue);
                // The clamp keeps the value in 0 to 255 before it is narrowed to a byte.
                out[qsizetype(x) * 3 + channel] = uchar(std::clamp(value, 0.0f, 255.0f));
            }
        }
    }
}
