#pragma once

#include "gamestate.h"

class RandomSource;

// The order in which a game asks the 48 states.
namespace QuestionOrder {

inline constexpr int Exchanges = 48;

// Puts 0 to 47 in slots 0 to 47; slot 48 is left alone.
void resetToStateOrder(std::array<Integer, 49> &order);

// Exactly 48 exchanges of two different places among slots 0 to 47. Each place
// is floor(48 u), a drawn before b; while they are equal both are drawn again.
// This is deliberately not a uniform shuffle: a state stays in place more often.
void shuffle(std::array<Integer, 49> &order, RandomSource &random);

// A practice round: the given states in slots 0 onwards, in their order, and
// the other states after them in state order, so slots 0 to 47 stay a
// permutation; slot 48 is left alone. A state given twice or no state number
// is skipped. Returns the number of states placed first.
int askFirst(std::array<Integer, 49> &order, const QList<Integer> &first);

// A uniform shuffle (Fisher-Yates), for the order of a practice round.
void shuffleUniformly(QList<Integer> &states, RandomSource &random);

} // namespace QuestionOrder
