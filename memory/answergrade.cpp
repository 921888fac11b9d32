/*
 * Computes the median of recent right-answer times and grades one answer against it by fixed
 * factors.
 */
#include "answergrade.h"

#include <algorithm>

namespace AnswerGrade {

double usualSeconds(QList<double> recentRightSeconds)
{
    const qsizetype count = recentRightSeconds.size();
    if (count < MinimumAnswers)
        return DefaultUsualSeconds;
    std::sort(recentRightSeconds.begin(), recentRightSeconds.end());
    // With 20 times, the median is the mean of the 10th and 11th smallest.
    const qsizetype middle = count / 2;
    if (count % 2 == 1)
        return recentRightSeconds[middle];
    return (recentRightSeconds[middle - 1] + recentRightSeconds[middle]) / 2.0;
}

Grade grade(bool right, double seconds, double usualSeconds)
{
    if (!right)
        return Grade::Again;
    // The bounds are strict: with a usual time of 4 s, exactly 8 s is still Good.
    if (seconds > HardFactor * usualSeconds)
        return Grade::Hard;
    if (seconds < EasyFactor * usualSeconds)
        return Grade::Easy;
    return Grade::Good;
}

} // namespace AnswerGrade
