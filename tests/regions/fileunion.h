#pragma once

#include <QByteArray>
#include <QRect>
#include <QRegion>
#include <QtEndian>

// The region a region file describes, built the slow, obvious way: the union of
// its non-empty rectangles. The reader's result is checked against it. The
// bytes must already hold the header and every rectangle the count promises.
inline QRegion unionOfFileRects(const QByteArray &bytes)
{
    const qint32 count = qFromLittleEndian<qint32>(bytes.constData() + 8);
    QRegion region;
    for (qint32 i = 0; i < count; ++i) {
        const char *at = bytes.constData() + 32 + 16 * i;
        const qint32 left = qFromLittleEndian<qint32>(at), top = qFromLittleEndian<qint32>(at + 4);
        const qint32 right = qFromLittleEndian<qint32>(at + 8), bottom = qFromLittleEndian<qint32>(at + 12);
        if (right > left && bottom > top)
            region += QRect(left, top, right - left, bottom - top);
    }
    return region;
}
