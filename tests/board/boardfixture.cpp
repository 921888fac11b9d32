/*
 * Builds each state's outline and the star shape from the generated region files, in map-pixel
 * coordinates and clipped to their windows. It then finds points a board test can click: inside a
 * state, on a star, on open sea, or under a neighbouring state's window. Stacking follows index
 * order: later states lie above earlier ones, stars lie above all state windows, and two widgets
 * lie over the map. Each point is the centre of the largest rectangle in the visible region,
 * mapped through Picture1's border into Form1 coordinates.
 */
#include "boardfixture.h"

#include "assetpaths.h"
#include "cdibsectionregion.h"
#include "clocksource.h"
#include "fonts.h"
#include "gamestate.h"
#include "programfolder.h"
#include "statecatalogue.h"

#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTimer>

namespace {

QRegion readRegion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QRegion region;
    if (!cDIBSectionRegion::regionFromData(file.readAll(), region))
        qFatal("no region in %s", qPrintable(path));
    return region;
}

QPoint centreOfLargestRect(const QRegion &region)
{
    // Picks the rectangle with the largest area, keeping the first on ties. Its centre lies inside
    // the region, which an irregular shape's centroid need not.
    QRect best;
    for (const QRect &r : region)
        if (r.width() * r.height() > best.width() * best.height())
            best = r;
    return best.center();
}

} // namespace

BoardFixture::BoardFixture()
{
    const QRegion star = readRegion(AssetPaths::starOutlinePath());
    for (int n = 0; n < StateCount; ++n) {
        const StateInfo &info = StateCatalogue::state(n);
        const QRect window(info.windowCorner, QSize(StateCatalogue::StateWindowWidth, StateCatalogue::StateWindowHeight));
        // The outline is stored relative to its window, so it is moved to the window corner on the
        // map and then clipped to the window's rectangle.
        m_states[n] = readRegion(AssetPaths::path(AssetKind::StateOutline, n)).translated(info.windowCorner) & window;
        const QRect starWindow(info.starCorner, QSize(StateCatalogue::StarWidth, StateCatalogue::StarHeight));
        // All stars share one shape, placed at each state's star corner and clipped to the star's
        // window.
        m_stars[n] = star.translated(info.starCorner) & starWindow;
    }
}

void BoardFixture::useTestEnvironment(const QString &settingsFolder, ClockSource *clock)
{
    // User-scope INI settings are read from and written to the given folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder);
    ProgramFolder::setPath(QStringLiteral(TARVOLO_PROGRAM_FOLDER));
    Fonts::install();
    ClockSource::setCurrent(clock);
}

void BoardFixture::prepareGame(Form1 *board, GameMode mode)
{
    game().gameAborted = false;
    game().showScoresOnly = 0;
    game().gameMode = mode;
    board->Picture5->setVisible(mode != PickNames);
    mode == PickNames ? board->Timer2->start() : board->Timer2->stop();
    // The game fields and the widgets are set before resetGame, so the reset sees the new mode.
    board->resetGame();
    board->show();
}

QRegion BoardFixture::stateArea(int n) const
{
    return m_states[n];
}

QRegion BoardFixture::starArea(int n) const
{
    return m_stars[n];
}

QPoint BoardFixture::onBoard(const Form1 *board, const QPoint &mapPixel) const
{
    const int edge = board->Picture1->borderWidth();
    // Map pixels start inside Picture1's frame, so the border width is added before mapping to
    // Form1.
    return board->Picture1->mapTo(board, mapPixel + QPoint(edge, edge));
}

// The name plate and the clock lie over the map.
QRegion BoardFixture::coveredOnBoard(const Form1 *board, bool) const
{
    QRegion covered;
    if (board->Picture5->isVisible())
        covered += board->Picture5->geometry();
    covered += board->Picture13->geometry();
    return covered;
}

QRegion BoardFixture::clickableArea(const Form1 *board, int n, bool starsShown) const
{
    QRegion area = m_states[n];
    // Later members lie above earlier ones; stars lie above all state windows.
    for (int m = n + 1; m < StateCount; ++m)
        area -= m_states[m];
    if (starsShown)
        for (int m = 0; m < StateCount; ++m)
            area -= m_stars[m];
    const int edge = board->Picture1->borderWidth();
    const QPoint mapOrigin = onBoard(board, QPoint(0, 0));
    // The covering widgets' geometry is in Form1 coordinates; shifting by minus the map origin
    // puts it in map pixels.
    area -= coveredOnBoard(board, starsShown).translated(-mapOrigin);
    // Clipping to Picture1's inner size keeps the point off the frame and within the map.
    area &= QRect(0, 0, board->Picture1->width() - 2 * edge, board->Picture1->height() - 2 * edge);
    return area;
}

QPoint BoardFixture::statePoint(const Form1 *board, int n, bool starsShown) const
{
    const QRegion area = clickableArea(board, n, starsShown);
    // If nothing of the state can be clicked, the run stops rather than clicking elsewhere.
    if (area.isEmpty())
        qFatal("state %d cannot be clicked", n);
    return onBoard(board, centreOfLargestRect(area));
}

QPoint BoardFixture::starPoint(const Form1 *board, int n) const
{
    QRegion area = m_stars[n];
    // Stars stack by index too: a later star hides an earlier one.
    for (int m = n + 1; m < StateCount; ++m)
        area -= m_stars[m];
    return onBoard(board, centreOfLargestRect(area));
}

QPoint BoardFixture::seaPoint(const Form1 *board) const
{
    const int edge = board->Picture1->borderWidth();
    QRegion sea(0, 0, board->Picture1->width() - 2 * edge, board->Picture1->height() - 2 * edge);
    for (int n = 0; n < StateCount; ++n)
        sea -= m_states[n] + m_stars[n];
    sea -= coveredOnBoard(board, true).translated(-onBoard(board, QPoint(0, 0)));
    return onBoard(board, centreOfLargestRect(sea));
}

QPoint BoardFixture::pointUnderNeighbour(const Form1 *board, int n, int *neighbour) const
{
    const QRegion mine = clickableArea(board, n, false);
    // mine already excludes later states' outlines, so any part of it inside a later window's
    // rectangle is state n showing within that window but outside its outline. The first such
    // window is reported.
    for (int m = n + 1; m < StateCount; ++m) {
        const QRect rectangle(StateCatalogue::state(m).windowCorner,
                              QSize(StateCatalogue::StateWindowWidth, StateCatalogue::StateWindowHeight));
        const QRegion hidden = mine & rectangle;
        if (!hidden.isEmpty()) {
            *neighbour = m;
            return onBoard(board, centreOfLargestRect(hidden));
        }
    }
    *neighbour = -1;
    return {};
}
