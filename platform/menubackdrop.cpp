/*
 * Cuts a piece of the menu background out at the background's own whole pixel ratio.
 */
#include "menubackdrop.h"

namespace MenuBackdrop {

QImage cut(const QImage &background, const Piece &piece)
{
    const int ratio = qRound(background.devicePixelRatio());
    // At ratio 2 the title's area 184,14 244x100 becomes the pixels 368,28 488x200.
    QImage part = background.copy(QRect(piece.area.topLeft() * ratio, piece.area.size() * ratio));
    part.setDevicePixelRatio(ratio);
    return part;
}

} // namespace MenuBackdrop
