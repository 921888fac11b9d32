#include "randomsource.h"

#include <chrono>

namespace {
RandomSource *installed = nullptr;
}

RandomSource &RandomSource::current()
{
    static TimeSeededRandom defaultSource;
    return installed ? *installed : defaultSource;
}

void RandomSource::setCurrent(RandomSource *source)
{
    installed = source;
}

void TimeSeededRandom::seedFromTimeOfDay()
{
    // Nanoseconds of the wall clock, so two loads in the same second still differ.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    m_engine.seed(static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

double TimeSeededRandom::next()
{
    return std::generate_canonical<double, 53>(m_engine);
}
