#pragma once

#include "gamestate.h"

#include <QPoint>
#include <QString>
#include <array>

// The game clock as text: minutes, seconds and hundredths, each of at least
// two digits. Seconds and hundredths are rounded, not truncated, so 59.6 s
// reads 00:60:60 and 5.996 s reads 00:06:100, as the clock has always shown.
struct ClockText
{
    QString minutes;
    QString seconds;
    QString hundredths;

    QString text() const; // "01:07:42"

    static ClockText fromElapsed(Single elapsedSeconds);

    // Where the first two characters of each part are drawn on the clock face.
    struct DigitPlace
    {
        int part; // 0 minutes, 1 seconds, 2 hundredths
        int character;
        QPoint position;
    };
    static const std::array<DigitPlace, 6> &digitPlaces();
    const QString &part(int index) const;
};
