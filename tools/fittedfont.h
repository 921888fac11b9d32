#pragma once

#include <QFont>
#include <QString>

// The largest face of a family, between two pixel sizes, in which a text fits
// a width; at the smallest size the face is narrowed instead, so a long text
// stays legible rather than tiny.
class FittedFont
{
public:
    static QFont fit(const QString &text, qreal width, int largestPixelSize, int smallestPixelSize, bool bold = true,
                     const QString &family = QStringLiteral("Liberation Sans"));
};
