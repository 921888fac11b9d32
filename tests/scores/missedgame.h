#pragma once

#include "gamestate.h"
#include "stateareas.h"
#include "statecatalogue.h"

#include <QLineF>
#include <QRandomGenerator>

// A game of 48 answers with the given number of misses: the states missed are
// drawn with a fixed seed, and each miss clicks the state nearest to the one
// asked, as players confuse neighbours. One miss in four clicks a name button.
inline void playGameWithMisses(int misses, bool capitals)
{
    game() = GameState{};
    fillCatalogue(game());
    game().gameMode = PickStates;
    game().playCapitals = capitals;
    const StateAreas areas = StateAreas::fromAssetTree();
    QList<int> order;
    for (int n = 0; n < StateCount; ++n)
        order << n;
    QRandomGenerator random(4711);
    for (int i = StateCount - 1; i > 0; --i)
        order.swapItemsAt(i, int(random.bounded(i + 1)));
    float clock = 0;
    for (int i = 0; i < StateCount; ++i) {
        const int asked = order[i];
        clock += 1.37f;
        if (i >= misses) {
            game().answerRecord.answers.append({std::int16_t(asked), std::int16_t(asked), AnswerControl::StateWindow, true, clock});
            continue;
        }
        int nearest = asked == 0 ? 1 : 0;
        for (int n = 0; n < StateCount; ++n)
            if (n != asked && QLineF(areas.deepestPoint(n), areas.deepestPoint(asked)).length()
                                  < QLineF(areas.deepestPoint(nearest), areas.deepestPoint(asked)).length())
                nearest = n;
        const AnswerControl control = i % 4 == 3 ? AnswerControl::NameButton : AnswerControl::StateWindow;
        game().answerRecord.answers.append({std::int16_t(asked), std::int16_t(nearest), control, false, clock});
    }
}
