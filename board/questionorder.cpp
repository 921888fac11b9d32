/*
 * Builds the order in which a game asks the states, in slots 0 to 47 of a 49-slot array.
 * resetToStateOrder fills the array, shuffle mixes it in place, and askFirst puts chosen states
 * first instead. shuffleUniformly mixes a separate list for practice rounds.
 */
#include "questionorder.h"

#include "randomsource.h"
#include "statecatalogue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace QuestionOrder {

void resetToStateOrder(std::array<Integer, 49> &order)
{
    for (int n = 0; n < StateCount; ++n)
        order[n] = static_cast<Integer>(n);
}

static int drawPlace(RandomSource &random)
{
    // Scales next() by 48 and rounds down, so a value in [0, 1) lands on places 0 to 47.
    return static_cast<int>(std::floor(StateCount * random.next()));
}

void shuffle(std::array<Integer, 49> &order, RandomSource &random)
{
    for (int exchange = 0; exchange < Exchanges; ++exchange) {
        int a = 0;
        int b = 0;
        do {
            a = drawPlace(random);
            b = drawPlace(random);
        } while (a == b);
        std::swap(order[a], order[b]);
    }
}

int askFirst(std::array<Integer, 49> &order, const QList<Integer> &first)
{
    std::array<bool, StateCount> placed{};
    int slot = 0;
    for (Integer n : first) {
        // Example: first = {5, 2, 5, 60} fills slots with 5, 2, 0, 1, 3, 4, 6 and so on, and
        // returns 2.
        if (n < 0 || n >= StateCount || placed[n])
            continue;
        placed[n] = true;
        order[slot++] = n;
    }
    const int asked = slot;
    for (int n = 0; n < StateCount; ++n)
        if (!placed[n])
            order[slot++] = static_cast<Integer>(n);
    return asked;
}

void shuffleUniformly(QList<Integer> &states, RandomSource &random)
{
    for (qsizetype i = states.size() - 1; i > 0; --i) {
        const auto j = static_cast<qsizetype>(std::floor(double(i + 1) * random.next()));
        // If next() returns 1, j becomes i + 1; min keeps the swap inside the list.
        states.swapItemsAt(i, std::min(j, i));
    }
}

} // namespace QuestionOrder
