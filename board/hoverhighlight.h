#pragma once

#include "gamestate.h"

// The state under the mouse turns white in Pick States and Find All States.
// The highlight is only ever moved, never removed: leaving the state windows
// leaves the last state white.
namespace HoverHighlight {

struct Move
{
    bool paintWhite = false;                  // paint the new state white
    Integer restoredState = NoHoveredState;   // state that gets its own colour back
    bool clearRestoredPicture = false;        // ...and loses its picture (it was not found)
};

// The mouse moved over state window n.
Move moveTo(GameState &state, int n);

} // namespace HoverHighlight
