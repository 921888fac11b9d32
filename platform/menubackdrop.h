#pragma once

#include <QImage>
#include <QRect>
#include <array>

// The menu's background is one colour with drawing in two places, the title
// and the maker's logo. Besides the whole picture the generator writes those
// two pieces, cut from it at every drawn ratio; the menu lays them on the
// colour, which decodes an eighth of the pixels at the start.
namespace MenuBackdrop {

inline constexpr QSize Size{609, 472};
inline constexpr QRgb Colour = qRgb(79, 87, 191);

struct Piece
{
    const char *name; // of its picture files, as "menu_title.png"
    QRect area;       // in the background, in logical pixels
};

inline constexpr std::array<Piece, 2> Pieces{{
    {"menu_title", QRect(184, 14, 244, 100)},
    {"menu_logo", QRect(460, 332, 120, 92)},
}};

// A piece cut from the background drawn at the background's pixel ratio.
QImage cut(const QImage &background, const Piece &piece);

} // namespace MenuBackdrop
