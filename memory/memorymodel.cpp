/*
 * Implements the model's formulas: a power-law forgetting curve and its inverse, a starting memory
 * from the first grade, and an update for each later answer. next() picks the short-term, lapse or
 * success rule from the gap and the grade, then clamps stability and moves difficulty.
 */
#include "memorymodel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Decay = -0.5;
constexpr double Factor = 19.0 / 81.0; // so that recall(S, S) is 0.9

double clampDifficulty(double difficulty)
{
    return std::clamp(difficulty, 1.0, 10.0);
}

int value(Grade grade)
{
    return static_cast<int>(grade);
}

} // namespace

const MemoryModel::Weights &MemoryModel::defaultWeights()
{
    static const Weights weights{0.40255, 1.18385, 3.173,  15.69105, 7.1949, 0.5345,  1.4604,
                                 0.0046,  1.54575, 0.1192, 1.01925,  1.9395, 0.11,    0.29605,
                                 2.2698,  0.2315,  2.9898, 0.51655,  0.6621};
    return weights;
}

MemoryModel::MemoryModel(const Weights &weights) : m_w(weights) {}

double MemoryModel::recall(double days, double stability)
{
    // At t = S this is (100/81)^-0.5 = 0.9; at t = 0 it is 1, and it falls towards 0 as t grows.
    return std::pow(1.0 + Factor * days / stability, Decay);
}

double MemoryModel::interval(double recall, double stability)
{
    // Inverse of recall(): for r = 0.9, pow(0.9, -2) - 1 = 19/81, so the interval comes out as
    // exactly S.
    return stability / Factor * (std::pow(recall, 1.0 / Decay) - 1.0);
}

double MemoryModel::initialDifficulty(Grade grade) const
{
    return clampDifficulty(m_w[4] - std::exp(m_w[5] * (value(grade) - 1)) + 1.0);
}

double MemoryModel::nextDifficulty(double difficulty, Grade grade) const
{
    const double change = -m_w[6] * (value(grade) - 3);
    // The step shrinks as difficulty nears 10: at D = 10 no grade moves it before the mean
    // reversion.
    const double damped = difficulty + change * (10.0 - difficulty) / 9.0;
    // Mean reversion towards the difficulty of a first "easy".
    return clampDifficulty(m_w[7] * initialDifficulty(Grade::Easy) + (1.0 - m_w[7]) * damped);
}

MemoryState MemoryModel::first(Grade grade) const
{
    // Grades 1 to 4 take weights 0 to 3 as their starting stability.
    return {m_w[value(grade) - 1], initialDifficulty(grade)};
}

MemoryState MemoryModel::next(const MemoryState &state, double days, Grade grade) const
{
    days = std::max(days, 0.0);
    const double s = state.stability;
    const double d = state.difficulty;
    double stability;
    // Under a day apart, recall is not used; the grade alone scales the stability.
    if (days < 1.0) {
        stability = s * std::exp(m_w[17] * (value(grade) - 3 + m_w[18]));
    } else {
        const double r = recall(days, s);
        if (grade == Grade::Again) {
            // The lapse formula is capped at the old stability, so a miss never raises it.
            stability = std::min(m_w[11] * std::pow(d, -m_w[12]) * (std::pow(s + 1.0, m_w[13]) - 1.0)
                                     * std::exp(m_w[14] * (1.0 - r)),
                                 s);
        } else {
            const double hardPenalty = grade == Grade::Hard ? m_w[15] : 1.0;
            const double easyBonus = grade == Grade::Easy ? m_w[16] : 1.0;
            stability = s * (1.0 + std::exp(m_w[8]) * (11.0 - d) * std::pow(s, -m_w[9])
                                       * (std::exp(m_w[10] * (1.0 - r)) - 1.0) * hardPenalty * easyBonus);
        }
    }
    return {std::clamp(stability, MinimumStability, MaximumStability), nextDifficulty(d, grade)};
}
