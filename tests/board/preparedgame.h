#pragma once

#include "gamerules.h"
#include "scriptedrandom.h"

#include <algorithm>

// Shared by the rules' tests: games whose questions the test knows.
namespace PreparedGame {

// A game prepared with an unshuffled order (48 exchanges of places 0 and 1
// bring it back to the start), or a practice round of the given states.
inline GameState prepared(GameMode mode, const QList<Integer> &practice = {})
{
    GameState state;
    fillCatalogue(state);
    state.gameMode = mode;
    state.practiceQuestions = practice;
    ScriptedRandom random;
    for (int i = 0; i < 48; ++i) {
        random.append(ScriptedRandom::place(0));
        random.append(ScriptedRandom::place(1));
    }
    GameRules::prepareGame(state, random);
    return state;
}

// Slots 0 to 47 hold every state number once.
inline bool isPermutation(const std::array<Integer, 49> &order)
{
    std::array<Integer, 48> sorted{};
    std::copy_n(order.begin(), 48, sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    for (int n = 0; n < 48; ++n)
        if (sorted[n] != n)
            return false;
    return true;
}

} // namespace PreparedGame
