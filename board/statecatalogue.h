#pragma once

#include <QPoint>
#include <QString>
#include <array>

// The 48 contiguous states. A state's number (0 to 47, alphabetical by name)
// is the one key of the game: it indexes every per-state array and control
// array and names every per-state asset file.
inline constexpr int StateCount = 48;

struct StateInfo
{
    const char *name;
    const char *capital;
    QPoint windowCorner;  // top-left of the state's shaped window, in map pixels
    QPoint starCorner;    // top-left of the 10 x 9 capital star, in map pixels
    int capitalButtonPlace; // place in the 4 x 12 name-button grid while capitals are played
};

namespace StateCatalogue {

const std::array<StateInfo, StateCount> &states();
const StateInfo &state(int n);
QString stateName(int n);
QString capitalName(int n);

// Grid place (row by row, 0 to 47) to state number while capitals are played:
// the capitals in ascending character-code order, Albany first.
const std::array<int, StateCount> &capitalButtonOrder();

// Every state window has the template window's size; its region is cut from it.
inline constexpr int StateWindowWidth = 306;
inline constexpr int StateWindowHeight = 233;
inline constexpr int StarWidth = 10;
inline constexpr int StarHeight = 9;

} // namespace StateCatalogue
