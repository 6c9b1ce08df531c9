#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

/** How far the state road has settled: the number of states handed over whose application has ended and
    whose fade-in has been posted. The message thread raises it; a door or an offline render that needs a
    state in place before the next block waits for it, never past the deadline it gives.

    Only threads that may wait call wait(); raising it and poking it take a lock for a moment, so the
    real-time audio thread never touches it. */
class SettleSignal
{
public:
    /** Message thread: every state handed over up to number has settled. */
    void raise (std::uint32_t number);

    /** A door, once it has handed its state over: waits look again at what they wait for. */
    void poke();

    /** Waits until the state numbered number (counted as the road counts, wrapping) has settled, until
        stopEarly() holds (checked at every raise or poke) or until deadline. Returns whether it has
        settled. Never on the message thread. */
    template <typename StopEarly>
    bool wait (std::uint32_t number, std::chrono::steady_clock::time_point deadline, StopEarly&& stopEarly)
    {
        std::unique_lock<std::mutex> sl (mutex);
        changed.wait_until (sl, deadline, [&] { return reached (settled, number) || stopEarly(); });
        return reached (settled, number);
    }

    /** The deadline ms of wall time from now. */
    static std::chrono::steady_clock::time_point deadlineAfter (double ms)
    {
        return std::chrono::steady_clock::now()
             + std::chrono::duration_cast<std::chrono::steady_clock::duration> (std::chrono::duration<double, std::milli> (ms));
    }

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
