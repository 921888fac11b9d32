#include "hoverhighlight.h"

#include "statecatalogue.h"

namespace HoverHighlight {

Move moveTo(GameState &state, int n)
{
    if (state.gameMode != PickStates && state.gameMode != FindAllStates)
        return {};
    if (n < 0 || n >= StateCount || n == state.hoveredState)
        return {};
    // A found state kept as a pressed block is never painted white, and the
    // state painted before stays white.
    if (state.leaveStates && state.stateFound[n])
        return {};

    Move move;
    const Integer previous = state.hoveredState;
    if (previous != NoHoveredState) {
        move.restoredState = previous;
        move.clearRestoredPicture = !state.stateFound[previous];
    }
    state.hoveredState = static_cast<Integer>(n);
    move.paintWhite = true;
    return move;
}

} // namespace HoverHighlight
