#pragma once

// Seconds on a monotonic clock, for timing games. Unlike the time of day it
// does not restart at midnight. Tests install a clock they can move by hand.
class ClockSource
{
public:
    virtual ~ClockSource() = default;
    virtual double seconds() const = 0;

    static const ClockSource &current();
    static void setCurrent(const ClockSource *source); // nullptr restores the default
};

// A clock that only moves when told to.
class ManualClock : public ClockSource
{
public:
    double seconds() const override { return m_seconds; }
    void set(double seconds) { m_seconds = seconds; }
    void advance(double seconds) { m_seconds += seconds; }

private:
    double m_seconds = 0;
};
