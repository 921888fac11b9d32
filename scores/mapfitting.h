#pragma once

#include "stateareas.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

// Shrinks the map of a window laid out around it until the whole window fits
// the free area of its screen (its owner's, once it has one); never enlarges
// it beyond its drawn size. Map: a widget with setZoom(qreal).
template <typename Map>
void fitMapToScreen(QWidget &window, Map &map)
{
    QScreen *screen = window.parentWidget() ? window.parentWidget()->screen() : window.screen();
    if (!screen || !window.layout())
        return;
    // Room for the title bar and the window's frame, which the window does not know before it is shown.
    const QSize room = screen->availableGeometry().size() - QSize(16, 48);
    map.setZoom(1);
    window.layout()->activate();
    const QSize rest = window.layout()->totalSizeHint() - map.size();
    const qreal zoom = std::min({qreal(1), qreal(room.width() - rest.width()) / StateAreas::MapSize.width(),
                                 qreal(room.height() - rest.height()) / StateAreas::MapSize.height()});
    map.setZoom(zoom);
    window.layout()->activate();
}
