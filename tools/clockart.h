#pragma once

#include <QImage>
#include <QPoint>
#include <array>

// The board's seven-segment clock: a 172 x 50 face with six unlit digit places
// and two lit colons, and the ten lit 24 x 35 digits that the clock copies onto
// the places. A digit shows its unlit segments too, drawn exactly as the face
// draws them, so a copy changes nothing but the segments it lights.
class ClockArt
{
public:
    static constexpr int DigitWidth = 24;
    static constexpr int DigitHeight = 35;
    static constexpr int FaceWidth = 172;
    static constexpr int FaceHeight = 50;
    // Where the clock copies its digits: minutes, seconds, hundredths, two each.
    static constexpr std::array<QPoint, 6> DigitPlaces{QPoint(5, 7),  QPoint(29, 7),  QPoint(62, 7),
                                                       QPoint(85, 7), QPoint(119, 7), QPoint(143, 7)};

    // Drawn at a pixel ratio: sizes and places stay those at 1x.
    static QImage face(int ratio = 1);
    static QImage digit(int d, int ratio = 1);
};
