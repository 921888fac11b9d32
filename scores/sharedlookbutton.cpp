#include "sharedlookbutton.h"

#include <QList>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// One palette object per set of colours, so equal colours give the style one key.
QPalette sharedPalette(const QPalette &palette)
{
    static QList<QPalette> known;
    for (const QPalette &candidate : std::as_const(known))
        if (candidate == palette)
            return candidate;
    known.append(palette);
    return palette;
}

} // namespace

void SharedLookButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette = sharedPalette(option.palette);
    painter.drawControl(QStyle::CE_PushButton, option);
}
