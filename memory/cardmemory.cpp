/*
 * Advances one card's memory by each answer through the memory model, and reads its recall
 * probability from the stability kept.
 */
#include "cardmemory.h"

void CardMemory::answer(const MemoryModel &model, qint64 answeredAt, Grade grade)
{
    // The first answer seeds the memory; later ones pass the fractional days since the answer
    // before, e.g. 36 hours as 1.5.
    if (asked == 0)
        memory = model.first(grade);
    else
        memory = model.next(memory, (answeredAt - lastAnsweredAt) / MillisecondsPerDay, grade);
    ++asked;
    lastRight = grade != Grade::Again;
    if (lastRight)
        ++answeredRight;
    lastAnsweredAt = answeredAt;
}

double CardMemory::modelRecall(qint64 now) const
{
    if (!isAsked())
        return 0;
    const double days = qMax(0.0, (now - lastAnsweredAt) / MillisecondsPerDay);
    return MemoryModel::recall(days, memory.stability);
}

double CardMemory::recall(qint64 now) const
{
    return lastRight ? modelRecall(now) : 0;
}
