#pragma once

#include <QImage>
#include <QString>

// The 66 x 21 name buttons below the map: neutral at the start of a game,
// green after a right answer, red after a wrong one. Drawn at a pixel ratio,
// the button is that many times finer, its lettering drawn from the font.
class NameButtonPainter
{
public:
    enum class Look { Plain, Right, Wrong };
    static constexpr int Width = 66;
    static constexpr int Height = 21;

    static QImage paint(const QString &text, Look look, int ratio = 1);

    // Room the text has inside the button's bevel.
    static constexpr int TextRoom = Width - 6;
};
