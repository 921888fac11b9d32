/*
 * Turns a menu Words entry into its look and its picture. The colour and underline come from
 * highlighted, and the box from the given size or the font's measure. The image is transparent,
 * the box times the ratio, with the text set in it.
 */
#include "menuwords.h"

#include <QFontMetrics>
#include <QPainter>

namespace MenuWords {

QColor colour(const Words &words)
{
    return words.highlighted ? QColor(Qt::cyan) : QColor(Qt::white);
}

QFont fontFor(const Words &words, const QFont &dialogFont)
{
    QFont font = dialogFont;
    font.setUnderline(words.highlighted);
    return font;
}

QSize boxFor(const Words &words, const QFont &dialogFont)
{
    if (!words.box.isEmpty())
        return words.box;
    const QFontMetrics metrics(fontFor(words, dialogFont));
    return {metrics.horizontalAdvance(QString::fromUtf8(words.text)), metrics.height()};
}

QImage draw(const Words &words, const QFont &dialogFont, int ratio)
{
    const QSize box = boxFor(words, dialogFont);
    // A box of 381x20 at ratio 2 gives a 762x40 image that paints at 381x20 logical pixels.
    QImage image(box * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(fontFor(words, dialogFont));
    painter.setPen(colour(words));
    painter.drawText(QRect(QPoint(), box), int(words.alignment), QString::fromUtf8(words.text));
    return image;
}

QString picturePath(const Words &words)
{
    return QStringLiteral(":/art/%1.png").arg(QLatin1String(words.name));
}

} // namespace MenuWords
