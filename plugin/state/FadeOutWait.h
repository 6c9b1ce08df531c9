#pragma once

#include "../MillisecondClock.h"
#include <atomic>
#include <cstdint>

/** Whether a state handed over may be applied yet, asked on the message thread: once the blocks have
    faded the output out after it (the road tells), or, while no block runs (a host that is not
    processing, offline work between renders), once none has run for a bound: since its door, or, when
    blocks ran after it, since the look that found they had. Nothing is heard then; the next block starts
    from silence. */
class FadeOutWait
{
public:
    /** clock must outlive this. */
    explicit FadeOutWait (MillisecondClock& clock) noexcept : time (&clock) {}

    /** Tests run the wait on a clock of their own, which never reads earlier than the one it replaces. */
    void setClock (MillisecondClock& clock) noexcept { time.store (&clock); }

    /** prepareToPlay: the bound is the fade's length and two of the longest blocks, so blocks that run in
        real time, however long, are never taken for blocks that stopped. */
    void prepare (double sampleRate, int maximumBlockSize, double fadeSeconds) noexcept;

    /** A door hands a state over. Any thread but the audio thread. */
    void doorOpened() noexcept
    {
        blocksAtDoor.store (blocksRun.load (std::memory_order_relaxed));
        lastDoorMs.store (time.load()->nowMs());
    }

    /** The audio thread ran a block. */
    void blockRan() noexcept { blocksRun.fetch_add (1, std::memory_order_relaxed); }

    /** Message thread: the blocks faded the output out, or no block has run for the bound. */
    bool mayApply (bool fadedOut);

    double getBoundMs() const noexcept { return boundMs.load(); }

private:
    std::atomic<MillisecondClock*> time;
    std::atomic<double> lastDoorMs { 0.0 };
    std::atomic<double> boundMs { 30.0 };   // until prepared: about the fade's length
    std::atomic<std::uint64_t> blocksRun { 0 }, blocksAtDoor { 0 };
    std::uint64_t blocksSeen = 0;   // message thread: the count at the last check that found it changed
    double blocksSeenMs = 0.0;      // and when
};
