#pragma once

/** The time a wait on the message thread is measured by: the system's monotonic clock, or one a test
    drives. */
struct MillisecondClock
{
    virtual ~MillisecondClock() = default;
    virtual double nowMs() = 0;

    /** The system's: milliseconds since an arbitrary start, never going back. Any thread. */
    static MillisecondClock& system();
};
