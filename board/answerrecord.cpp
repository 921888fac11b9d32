/*
 * Answers questions about one game's answers by scanning the recorded list in order; each query
 * makes a fresh pass and keeps no state of its own.
 */
#include "answerrecord.h"

QList<RecordedAnswer> AnswerRecord::misses() const
{
    QList<RecordedAnswer> wrong;
    for (const RecordedAnswer &answer : answers)
        if (!answer.right)
            wrong << answer;
    return wrong;
}

QList<std::int16_t> AnswerRecord::missedStates() const
{
    QList<std::int16_t> states;
    for (const RecordedAnswer &answer : answers)
        if (!answer.right && !states.contains(answer.asked))
            states << answer.asked;
    return states;
}

bool AnswerRecord::hasMisses() const
{
    for (const RecordedAnswer &answer : answers)
        if (!answer.right)
            return true;
    return false;
}
