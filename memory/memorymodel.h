#pragma once

#include <array>

// How well a player remembers one card: stability S, the days after which
// recall has fallen to 90 %, and difficulty D, from 1 (easy) to 10.
struct MemoryState
{
    double stability = 0;
    double difficulty = 0;

    friend bool operator==(const MemoryState &, const MemoryState &) = default;
};

// The grade of one answer, worst to best.
enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// The FSRS-5 memory model: a card's memory state after its first answer and
// after each further answer, and from it the probability of recalling the
// card some days later. Answers less than a day apart (two answers in one
// game) change stability by the model's short-term rule; the others by its
// rules for a right or a wrong answer.
class MemoryModel
{
public:
    using Weights = std::array<double, 19>;
    static const Weights &defaultWeights();

    // Stability is kept within these days. Without a ceiling a card answered
    // right in game after game on one day grows by the short-term rule until
    // it overflows; without a floor one missed as often shrinks to nothing.
    static constexpr double MinimumStability = 0.01;
    static constexpr double MaximumStability = 36500;

    explicit MemoryModel(const Weights &weights = defaultWeights());

    // The probability of recalling a card of stability S after t days.
    static double recall(double days, double stability);
    // The days after which recall falls to the given probability (0 < r < 1).
    static double interval(double recall, double stability);

    // The memory after a card's first answer.
    MemoryState first(Grade grade) const;
    // The memory after a further answer, the given days after the one before
    // (a negative time, a clock set back, counts as none).
    MemoryState next(const MemoryState &state, double days, Grade grade) const;

private:
    double initialDifficulty(Grade grade) const;
    double nextDifficulty(double difficulty, Grade grade) const;

    Weights m_w;
};
