#pragma once

#include "memorymodel.h"

#include <QtGlobal>

// What the player has shown of one card: its memory state after every answer
// so far, how often it was asked and answered right, and the latest answer.
// A card never asked has no memory.
struct CardMemory
{
    MemoryState memory;
    int asked = 0;
    int answeredRight = 0;
    qint64 lastAnsweredAt = 0; // milliseconds since 1970 (UTC)
    bool lastRight = false;

    bool isAsked() const { return asked > 0; }
    // Takes one more answer, given at the time stated (answers come in time order).
    void answer(const MemoryModel &model, qint64 answeredAt, Grade grade);
    // The model's probability of recalling the card at the time given; 0 for a
    // card never asked.
    double modelRecall(qint64 now) const;
    // The same, but 0 while the latest answer was wrong: the game shows no
    // right answer after a miss, so a miss has taught nothing, whatever the
    // model says.
    double recall(qint64 now) const;

    friend bool operator==(const CardMemory &, const CardMemory &) = default;
};

inline constexpr double MillisecondsPerDay = 86400000.0;
