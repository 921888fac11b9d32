#pragma once

#include <QColor>
#include <cstdint>

// Colour values as the game stores them: red + 256 * green + 65536 * blue.
namespace Colours {

constexpr std::int32_t value(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}
constexpr int red(std::int32_t colour) { return colour & 0xFF; }
constexpr int green(std::int32_t colour) { return (colour >> 8) & 0xFF; }
constexpr int blue(std::int32_t colour) { return (colour >> 16) & 0xFF; }

inline QColor toQColor(std::int32_t colour)
{
    return QColor(red(colour), green(colour), blue(colour));
}

inline constexpr std::int32_t White = value(255, 255, 255);

} // namespace Colours
