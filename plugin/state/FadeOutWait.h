#pragma once

#include "../MillisecondClock.h"
#include <atomic>
#include <limits>

/** Whether a state handed over may be applied yet, asked on the message thread: once the blocks have
    faded the output out after it (the road tells), or once the host has made no call for longer than its
    own cadence says it would. The cadence is the longest interval between the starts of two calls seen
    lately, at least the prepared block: hosts that process ahead in bursts, run a small block several
    times a period or pass calls longer than the prepared size leave that long between calls while they
    play on. A state applied that way is not heard; the next block starts from silence. */
class FadeOutWait
{
public:
    /** The longest wait; a longer interval between two calls is a pause, not the host's cadence. */
    static constexpr double limitMs = 500.0;
    /** Intervals are kept for between one and two of these. */
    static constexpr double windowMs = 1000.0;

    /** clock must outlive this. */
    explicit FadeOutWait (MillisecondClock& clock) noexcept : time (&clock) {}

    /** Tests run the wait on a clock of their own, set before any call. */
    void setClock (MillisecondClock& clock) noexcept { time.store (&clock); }

    /** prepareToPlay: the fade's length and the prepared block, the least cadence. The cadence measured
        goes on: a re-preparation does not change how the host calls. */
    void prepare (double sampleRate, int maximumBlockSize, double fadeSeconds) noexcept;

    /** Audio thread, at the start of every call that carries samples. */
    void callStarted() noexcept;

    /** Message thread: the blocks faded the output out, or the host has made no call for the bound. */
    bool mayApply (bool fadedOut);

    /** The fade and two of the host's cadence, at most limitMs. Any thread. */
    double getBoundMs() const noexcept;

private:
    std::atomic<MillisecondClock*> time;
    std::atomic<double> fadeMs { 30.0 }, blockMs { 0.0 };
    std::atomic<double> lastCallMs { -std::numeric_limits<double>::infinity() };   // none yet
    std::atomic<double> longestNow { 0.0 }, longestBefore { 0.0 };   // in this window and the one before
    double windowStartMs = -std::numeric_limits<double>::infinity();   // the audio thread's
};
