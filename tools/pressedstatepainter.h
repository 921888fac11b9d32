#pragma once

#include <QImage>

// A state drawn as a pressed 3D block: a sunken face with shaded top-left and
// lit bottom-right edges, in the state window's coordinates.
class PressedStatePainter
{
public:
    // mask: the state's region in its window, white on black. The result has
    // the mask's size; outside the state it is black (the region hides it).
    static QImage paint(const QImage &mask);

    static constexpr int BevelWidth = 3;
};
