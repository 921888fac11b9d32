#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>

// Every conversion of a real number to a whole number in the game rounds to the
// nearest whole number with halves going to the even neighbour (546.5 -> 546,
// 547.5 -> 548), unless the caller explicitly rounds down.
inline double nearestEven(double value)
{
    // nearbyint follows the current rounding mode; the default mode is to-nearest-even.
    return std::nearbyint(value);
}

// nearestEven() for results that are stored in a 32-bit Long.
inline std::int32_t roundToLong(double value)
{
    return static_cast<std::int32_t>(nearestEven(value));
}
