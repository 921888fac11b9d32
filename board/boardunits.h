#pragma once

#include "rounding.h"

// The board's direct children are placed in board units: 800 across the
// 783-pixel client width and 567 down its 567-pixel height. The unit is fixed;
// resizing the window does not change it.
namespace BoardUnits {

inline constexpr int ClientWidth = 783;
inline constexpr int ClientHeight = 567;
inline constexpr int UnitsAcross = 800;

inline int toPixelsX(double units)
{
    return static_cast<int>(nearestEven(units * ClientWidth / UnitsAcross));
}

inline int toPixelsY(double units)
{
    return static_cast<int>(nearestEven(units));
}

} // namespace BoardUnits
