#pragma once

#include <QImage>

// A state drawn as a pressed 3D block: a sunken face with shaded top-left and
// lit bottom-right edges, in the state window's coordinates.
class PressedStatePainter
{
public:
    // mask: the state's region in its window, white on black, drawn at the
    // given pixel ratio. The result has the mask's size; outside the state it
    // is black (the region hides it). The bevel is as wide at every ratio.
    static QImage paint(const QImage &mask, int ratio = 1);

    static constexpr int BevelWidth = 3;
};
