#pragma once

#include "memorymodel.h"

#include <QList>

// How an answer is graded for the memory model. A wrong answer is Again. A
// right one is Good, Hard when it took more than twice the player's usual
// time, Easy when it took less than half of it. The player's usual time is
// the median of their recent right answers of the same kind of card (the last
// RecentAnswers of them), or DefaultUsualSeconds until there are MinimumAnswers.
//
// Answer times spread about their median by a factor (their logarithm is
// roughly normal), so the bounds are factors too: half and twice the median
// mark out roughly the quickest and the slowest twelfth of a player's right
// answers, the ones that were plainly recalled at once or plainly searched for.
namespace AnswerGrade {

inline constexpr int RecentAnswers = 200;
inline constexpr int MinimumAnswers = 20;
inline constexpr double DefaultUsualSeconds = 4.0;
inline constexpr double HardFactor = 2.0;
inline constexpr double EasyFactor = 0.5;

// The usual time from the seconds of recent right answers (any order).
double usualSeconds(QList<double> recentRightSeconds);
Grade grade(bool right, double seconds, double usualSeconds);

} // namespace AnswerGrade
