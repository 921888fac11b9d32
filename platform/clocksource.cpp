/*
 * Gives the installed clock, or else a steady clock counting seconds since its own epoch.
 */
#include "clocksource.h"

#include <chrono>

namespace {
class MonotonicClock : public ClockSource
{
public:
    double seconds() const override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

const ClockSource *installed = nullptr;
} // namespace

const ClockSource &ClockSource::current()
{
    static MonotonicClock defaultClock;
    return installed ? *installed : defaultClock;
}

void ClockSource::setCurrent(const ClockSource *source)
{
    // The pointer is not owned; the clock must outlive its installation.
    installed = source;
}
