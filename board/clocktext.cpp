/*
 * Turns the elapsed game seconds into three zero-padded text parts and tells where the clock face
 * draws the first two characters of each. fromElapsed splits the value and text joins the parts.
 * part and digitPlaces let a caller copy each digit's image to its place.
 */
#include "clocktext.h"

#include "rounding.h"

#include <cmath>

namespace {

// At least two digits. Works on doubles so minutes past any integer range
// still read as a number rather than overflowing.
QString twoDigits(double wholeNumber)
{
    QString text = QString::number(wholeNumber, 'f', 0);
    if (text.size() < 2)
        text.prepend(QLatin1Char('0'));
    return text;
}

} // namespace

ClockText ClockText::fromElapsed(Single elapsedSeconds)
{
    const double elapsed = elapsedSeconds;
    const double minutes = std::floor(elapsed / 60);
    const double seconds = elapsed - minutes * 60;
    // Example: 67.43 s gives 1 minute and 7.43 seconds, with hundredths of about 43, so the clock
    // reads "01:07:43".
    const double hundredths = (seconds - std::floor(seconds)) * 100;
    return {twoDigits(minutes), twoDigits(nearestEven(seconds)), twoDigits(nearestEven(hundredths))};
}

QString ClockText::text() const
{
    return minutes + QLatin1Char(':') + seconds + QLatin1Char(':') + hundredths;
}

const QString &ClockText::part(int index) const
{
    return index == 0 ? minutes : index == 1 ? seconds : hundredths;
}

const std::array<ClockText::DigitPlace, 6> &ClockText::digitPlaces()
{
    static const std::array<DigitPlace, 6> places{{
        {0, 0, {5, 7}},
        {0, 1, {29, 7}},
        {1, 0, {62, 7}},
        {1, 1, {85, 7}},
        {2, 0, {119, 7}},
        {2, 1, {143, 7}},
    }};
    return places;
}
