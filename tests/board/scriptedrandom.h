#pragma once

#include "randomsource.h"

#include <QList>
#include <stdexcept>

// Hands out a fixed list of numbers, so a test knows every draw the game makes.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(QList<double> values = {}) : m_values(std::move(values)) {}

    void seedFromTimeOfDay() override { ++seeded; }
    double next() override
    {
        if (used >= m_values.size())
            throw std::out_of_range("the game drew more random numbers than scripted");
        return m_values.at(used++);
    }
    void append(double value) { m_values.append(value); }
    qsizetype remaining() const { return m_values.size() - used; }

    // The number that floor(48 u) turns into the given place.
    static double place(int p) { return (p + 0.5) / 48.0; }

    qsizetype used = 0;
    int seeded = 0;

private:
    QList<double> m_values;
};
