#include "questionorder.h"

#include "randomsource.h"
#include "statecatalogue.h"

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

} // namespace QuestionOrder
