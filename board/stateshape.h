#pragma once

#include <QObject>
#include <QPixmap>
#include <QRegion>

class PictureBox;

// The edge of a state window on a screen finer than 1x. Clicks and mouse
// moves follow the state's 1x region exactly as on a 1x screen; what the
// window shows follows the state's outline drawn at the finer ratio
// ("StatesUp/n@2x.rgn"), which may reach into the 1x outline pixels around
// the region. The window's mask therefore grows to hold that finer shape, and
// mouse events on the added pixels are passed over, as the map under them
// would have taken them.
class StateShape : public QObject
{
    Q_OBJECT

public:
    // clickRegion: the state's 1x region in the window's coordinates.
    StateShape(PictureBox *window, const QRegion &clickRegion);

    // Shapes the window for a picture ratio (2 or 3) from the outline file
    // drawn at it; ratio 1 gives the window back its 1x region. A missing or
    // unreadable file ends the program with a message naming it.
    void showAt(int drawnRatio, const QString &oneXOutlineFile);

    // The part of a full-window picture drawn at the ratio that the fine shape
    // can show, and where it lies in the window: the pressed picture need not
    // hold the empty rest of the window.
    QPixmap cropped(const QPixmap &picture, QPoint *offset) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PictureBox *m_window;
    QRegion m_clickRegion;
    QRegion m_fineShape;   // in pixels of the ratio
    int m_ratio = 1;
    bool m_pressIgnored = false; // a press outside the click region: its drag and release too
};
