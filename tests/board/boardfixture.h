#pragma once

#include "form1.h"

class ClockSource;

#include <QPointer>
#include <QRegion>
#include <array>

// What a test needs to play the board through the window system: where on the
// map each state and star can be clicked, worked out from the region files
// themselves rather than from the board, and the menu's part before a game.
class BoardFixture
{
public:
    BoardFixture();

    // What every board test starts from: settings in a folder of the test's
    // own, the build's asset tree, the bundled fonts and the test's clock.
    static void useTestEnvironment(const QString &settingsFolder, ClockSource *clock);

    // The menu's steps before a game, then the board shown (not modally).
    static void prepareGame(Form1 *board, GameMode mode);

    // A point, in the board window's coordinates, where only state n's window
    // (stars shown or not) takes the click.
    QPoint statePoint(const Form1 *board, int n, bool starsShown) const;
    QPoint starPoint(const Form1 *board, int n) const;
    // A point on the map that no state window or star covers.
    QPoint seaPoint(const Form1 *board) const;
    // A point inside state n's region that lies in the rectangle of a state
    // window stacked above it; -1 in `neighbour` when there is none.
    QPoint pointUnderNeighbour(const Form1 *board, int n, int *neighbour) const;

    // The visible shape of state window n on the map, in map pixels.
    QRegion stateArea(int n) const;
    QRegion starArea(int n) const;

private:
    QRegion clickableArea(const Form1 *board, int n, bool starsShown) const;
    QPoint onBoard(const Form1 *board, const QPoint &mapPixel) const;
    QRegion coveredOnBoard(const Form1 *board, bool starsShown) const;

    std::array<QRegion, 48> m_states;
    std::array<QRegion, 48> m_stars;
};
