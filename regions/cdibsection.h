#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

// A 24-bit bitmap whose pixel memory is addressed directly: Height() rows of
// BytesPerScanLine() bytes, bottom row first, pixel x at bytes 3x (blue),
// 3x+1 (green), 3x+2 (red). Region building reads this layout.
//
// Drawing contexts are images: LoadPictureBlt copies from one, PaintPicture
// draws into one, and hdc() is the bitmap's own context (an image that shares
// nothing with the pixel memory; it is refreshed on every call).
//
// Raster operations are the ternary codes of the Windows blitter. No brush is
// ever chosen, so the pattern is the white brush a fresh context starts with:
// SrcCopy, SrcPaint, SrcAnd, SrcInvert, NotSrcCopy, Blackness, Whiteness and
// the rest behave as usual.
class cDIBSection
{
public:
    static constexpr qint32 SrcCopy = 13369376; // the plain copy raster operation
    // Largest pixel memory a bitmap may take; larger sizes are refused.
    static constexpr qint64 MaxBitmapBytes = qint64(1) << 28;

    // Shows the clipboard refusal to the player; tests replace it so nothing blocks.
    using MessageHandler = std::function<void(const QString &text)>;
    static void setMessageHandler(MessageHandler handler); // empty: the default message box

    cDIBSection() = default;
    ~cDIBSection();
    cDIBSection(const cDIBSection &) = delete;
    cDIBSection &operator=(const cDIBSection &) = delete;

    // Puts a copy of the image on the clipboard; true when the clipboard took it.
    // As a DIB it is refused with a message and false; false too without a
    // bitmap or without a graphical application.
    bool CopyToClipboard(bool bAsDIB = true);
    // Makes a new bitmap of that size; false when it cannot be made (size not positive or too large).
    bool Create(qint32 lWidth, qint32 lHeight);
    // Makes the bitmap the size of the picture and copies the picture into it.
    void CreateFromPicture(const QImage &picThis);

    qint32 BytesPerScanLine() const;
    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }

    // Copies (lSrcLeft, lSrcTop, w, h) of the source to (0, 0) of this bitmap;
    // a negative width or height stands for this bitmap's own.
    void LoadPictureBlt(const QImage &lhDC, qint32 lSrcLeft = 0, qint32 lSrcTop = 0, qint32 lSrcWidth = -1,
                        qint32 lSrcHeight = -1, qint32 eRop = SrcCopy);
    // Draws this bitmap from (lSrcLeft, lSrcTop) to (lDestLeft, lDestTop) of the target.
    void PaintPicture(QImage &lhDC, qint32 lDestLeft = 0, qint32 lDestTop = 0, qint32 lDestWidth = -1,
                      qint32 lDestHeight = -1, qint32 lSrcLeft = 0, qint32 lSrcTop = 0, qint32 eRop = SrcCopy) const;

    QImage hdc() const;          // the image as a top-down picture; null when there is no bitmap
    bool hDib() const { return !m_bits.empty(); }
    uchar *DIBSectionBitsPtr() { return m_bits.empty() ? nullptr : m_bits.data(); }
    const uchar *DIBSectionBitsPtr() const { return m_bits.empty() ? nullptr : m_bits.data(); }

    void RandomiseBits(bool bGray = false);
    void ClearUp();

    // A copy of the image at the new size (height first), interpolated
    // bilinearly; nullptr when there is no image or the size cannot be made.
    // A source one pixel wide or high reuses its last column or row as the
    // neighbour of each sample, so it is stretched without reading past its memory.
    std::unique_ptr<cDIBSection> Resample(qint32 lNewHeight, qint32 lNewWidth) const;

private:
    void ResampleInto(cDIBSection &target) const;
    uchar *row(qint32 memoryRow) { return m_bits.data() + qsizetype(memoryRow) * BytesPerScanLine(); }
    const uchar *row(qint32 memoryRow) const { return m_bits.data() + qsizetype(memoryRow) * BytesPerScanLine(); }

    qint32 m_width = 0;
    qint32 m_height = 0;
    std::vector<uchar> m_bits;
};
