#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

/** How far the state road has settled: the number of states handed over whose application has ended and
    whose fade-in has been posted. The message thread raises it; a door or an offline render that needs a
    state in place before the next block waits for it, never longer than it is told.

    Only threads that may wait call wait(); raising it takes a lock for a moment, so the real-time audio
    thread never touches it. */
class SettleSignal
{
public:
    /** Message thread: every state handed over up to number has settled. */
    void raise (std::uint32_t number);

    /** Waits until the state numbered number (counted as the road counts, wrapping) has settled, at most
        timeoutMs of wall time. Returns whether it has. Never on the message thread. */
    bool wait (std::uint32_t number, double timeoutMs);

    /** Whether the state numbered number has settled. Any thread. */
    bool hasSettled (std::uint32_t number) const;

private:
    static bool reached (std::uint32_t settled, std::uint32_t number) noexcept
    {
        return (std::int32_t) (settled - number) >= 0;   // the count wraps
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::uint32_t settled = 0;
};
