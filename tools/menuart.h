#pragma once

#include "boardgeometry.h"

#include <QImage>
#include <QString>

// The pictures of the main menu and of the high-score window's erase buttons,
// drawn at a pixel ratio (sizes given at 1x).
class MenuArt
{
public:
    static constexpr QRgb ScoresBlue = 0xff4b55be; // RGB 75, 85, 190

    // 609 x 472: title, "Choose Your Game" and the maker's logo; the places of
    // the buttons, the options frame and the web link stay plain blue.
    static QImage background(const BoardGeometry &board, int ratio = 1);
    // 132 x 42 game button, raised or pressed.
    static QImage button(const QString &text, bool pressed, int ratio = 1);
    // 20 x 20 option box, empty or crossed.
    static QImage checkBox(bool crossed, int ratio = 1);
    // 94 x 20 erase button of the high-score window.
    static QImage eraseButton(const QString &text, bool pressed, int ratio = 1);
};
