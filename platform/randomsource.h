#pragma once

#include <random>

// Uniform random numbers in [0, 1). The game seeds its generator from the time
// of day; tests install a source of their own to make shuffles and colours fixed.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void seedFromTimeOfDay() = 0;
    virtual double next() = 0;

    // The source the game draws from; setCurrent(nullptr) restores the default.
    static RandomSource &current();
    static void setCurrent(RandomSource *source);
};

class TimeSeededRandom : public RandomSource
{
public:
    void seedFromTimeOfDay() override;
    double next() override;
    void seed(unsigned long long value) { m_engine.seed(value); }

private:
    std::mt19937_64 m_engine{0};
};
