#pragma once

#include "../MillisecondClock.h"
#include <atomic>
#include <limits>

/** Whether a state handed over may be applied yet, asked on the message thread: once the blocks have
    faded the output out after it (the road tells), or once the host has made no call for longer than its
    own cadence says it would. The cadence is the longest interval between the starts of two calls seen
    lately, at least the prepared block: hosts that process ahead in bursts, run a small block several
    times a period or pass calls longer than the prepared size leave that long between calls while they
    play on. The cadence is known only once the calls of the host's current run (since its first call,
    its last pause and its last re-preparation) span the limit; until then the wait is the limit, so a
    host that starts or resumes in bursts is never taken for one that stopped. A state applied that way
    is not heard; the next block starts from silence. */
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

    /** prepareToPlay: the fade's length and the prepared block, the least cadence. A re-preparation
        starts a new run, but it is not a pause: the start of the last call and the intervals measured
        are kept. */
    void prepare (double sampleRate, int maximumBlockSize, double fadeSeconds) noexcept;

    /** Audio thread, at the start of every call that carries samples. */
    void callStarted() noexcept;

    /** Message thread: the blocks faded the output out, or the host has made no call for the bound. */
    bool mayApply (bool fadedOut);

    /** The host has made a call since it last prepared the plug-in (or, never prepared, ever). Any thread. */
    bool hasCalledSincePrepare() const noexcept { return runStartMs.load() != never; }

    /** The host is not playing: it has made no call since it prepared the plug-in, or none for the bound.
        A state handed over now can be applied before its next block without anything of it being heard.
        Any thread but the audio thread. */
    bool isHostIdle();

    /** The fade and two of the host's cadence, at most limitMs; limitMs while the cadence is not known.
        Any thread. */
    double getBoundMs() const noexcept { return boundAfter (lastCallMs.load()); }

private:
    static constexpr double never = std::numeric_limits<double>::infinity();

    /** The bound for a host whose last call started at lastCall; lastCall is read before the run's start,
        so a call that starts a run is never seen with the run before it. */
    double boundAfter (double lastCall) const noexcept;

    std::atomic<MillisecondClock*> time;
    std::atomic<double> fadeMs { 30.0 }, blockMs { 0.0 };
    std::atomic<double> lastCallMs { -never };   // none yet
    std::atomic<double> runStartMs { never };    // the first call of the current run; none since a re-preparation
    std::atomic<double> longestNow { 0.0 }, longestBefore { 0.0 };   // in this window and the one before
    double windowStartMs = -never;   // the audio thread's
};
