/*
 * Keeps the program's single GameState as a function-local static made on first use, and copies
 * every state's name, capital, star corner and capital button order from the catalogue into it.
 */
#include "gamestate.h"

#include "statecatalogue.h"

GameState &game()
{
    static GameState state;
    return state;
}

void fillCatalogue(GameState &state)
{
    for (int n = 0; n < StateCount; ++n) {
        const StateInfo &info = StateCatalogue::state(n);
        state.stateNames[n] = QString::fromLatin1(info.name);
        state.capitalNames[n] = QString::fromLatin1(info.capital);
        state.capitalStarPos[n] = {static_cast<Integer>(info.starCorner.x()), static_cast<Integer>(info.starCorner.y())};
        state.capitalButtonOrder[n] = static_cast<Integer>(StateCatalogue::capitalButtonOrder()[n]);
    }
}
