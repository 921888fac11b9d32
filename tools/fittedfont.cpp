/*
 * Picks a font for a text and a width: it steps the pixel size down from the largest to the
 * smallest, then narrows the stretch in steps of 5 down to 60.
 */
#include "fittedfont.h"

#include <QFontMetricsF>

QFont FittedFont::fit(const QString &text, qreal width, int largestPixelSize, int smallestPixelSize, bool bold,
                      const QString &family)
{
    QFont font(family);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    auto fits = [&] { return QFontMetricsF(font).horizontalAdvance(text) <= width; };
    for (int size = largestPixelSize; size >= smallestPixelSize; --size) {
        font.setPixelSize(size);
        if (fits())
            return font;
    }
    // Reached only when even the smallest size is too wide: the size stays there while the stretch
    // goes 95, 90 and on to 60.
    for (int stretch = 95; stretch >= 60; stretch -= 5) {
        font.setStretch(stretch);
        if (fits())
            return font;
    }
    // If nothing fits, the last font tried comes back anyway.
    return font;
}
