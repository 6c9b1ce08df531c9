// How long a state waits for the blocks to fade the output out before it is applied all the same: as long
// as the host's own cadence says it plays on (the fade and two of the longest intervals between the
// starts of its calls lately, at least the prepared block), never longer than the limit, and the limit
// until the host's calls since it started, resumed or was re-prepared have shown its cadence.
#include "StateRoadFixture.h"
#include <algorithm>

using namespace qvtest;

namespace
{
    constexpr auto applyJob = QvtesselAudioProcessor::applyStateTimer;
    constexpr double limit = FadeOutWait::limitMs;

    bool applied (QvtesselAudioProcessor& p) { return p.presetName.toString() == "Next"; }

    /** How a host calls: perBurst calls of callSize samples back to back (the clock standing still) once
        every perBurst × callSize samples, on a block prepared at prepared samples, for playedMs; and the
        wait it gives at 48 kHz: 30 ms and two of the longest interval between calls (at least the
        prepared block), at most 500 ms, and 500 ms until its calls span 500 ms. */
    struct Cadence
    {
        const char* what;
        int prepared, callSize, perBurst;
        double periodMs;   // from one burst to the next; 0: the burst's own length
        double playedMs, boundMs;
    };

    const Cadence bursts16x256 { "bursts of 16 x 256", 256, 256, 16, 0.0, 1500.0, 30.0 + 2 * 256.0 / 3.0 };

    double periodOf (const Cadence& c, double rate)
    {
        return c.periodMs > 0.0 ? c.periodMs : 1000.0 * c.perBurst * c.callSize / rate;
    }

    void burst (StateRoad& road, const Cadence& c) { road.call (c.perBurst * c.callSize, c.callSize); }

    /** Plays bursts of the cadence for the given time, the first at the clock's time; the clock ends at
        the start of the last burst. */
    void play (StateRoad& road, const Cadence& c, double forMs)
    {
        const double period = periodOf (c, road.rate), end = road.clock.now + forMs;
        for (;;)
        {
            burst (road, c);
            if (road.clock.now + period > end)
                break;
            road.clock.now += period;
        }
    }

    /** The application job's looks from from on, every check interval, while the clock stays before
        until. */
    void lookUntil (StateRoad& road, double from, double until)
    {
        for (double t = from; t < until; t += QvtesselAudioProcessor::fadeOutCheckMs)
        {
            road.clock.now = t;
            road.fire (applyJob);
        }
    }
}

// A host that plays on in its cadence calls again within the bound, so the blocks fade the output out
// before the state is applied; one that stops right after a door gets its state the bound after the start
// of its last call, and not 0.5 ms before: at most the limit, and the limit for a host that played too
// briefly to have shown its cadence.
TEST (StateLoadCadence, AHostThatStopsGetsItsStateTheBoundAfterItsLastCall)
{
    const Cadence cadences[] = {
        { "a call of the prepared size", 480, 480, 1, 0.0, 1500.0, 50.0 },
        bursts16x256,
        { "bursts of 64 x 64", 64, 64, 64, 0.0, 1500.0, 30.0 + 2 * 256.0 / 3.0 },
        { "calls of 4096 on a prepared 512", 512, 4096, 1, 0.0, 1500.0, 30.0 + 2 * 256.0 / 3.0 },
        { "4 x 480 every 40 ms", 480, 480, 4, 0.0, 1500.0, 110.0 },
        { "a call every 400 ms: the limit", 512, 512, 1, 400.0, 1500.0, limit },
        { "bursts of 16 x 256 for 100 ms", 256, 256, 16, 0.0, 100.0, limit },
        { "a call of the prepared size for 100 ms", 480, 480, 1, 0.0, 100.0, limit },
        { "a call of the prepared size for 490 ms", 480, 480, 1, 0.0, 490.0, limit },
        { "a call of the prepared size for 500 ms", 480, 480, 1, 0.0, 500.0, 50.0 },
    };
    for (const auto& c : cadences)
    {
        SCOPED_TRACE (c.what);
        StateRoad road (48000.0, c.prepared);
        auto& p = road.p;
        road.clock.now = 2.0 * limit;   // the road's own first blocks are a run of their own, long ago
        play (road, c, c.playedMs);
        const double lastCall = road.clock.now, bound = c.boundMs;
        EXPECT_NEAR (p.getFadeOutWait().getBoundMs(), bound, 1.0e-3);
        EXPECT_LE (bound, limit);

        p.setPendingState (road.state ("Next", 0.25f));
        lookUntil (road, lastCall + 30.0, lastCall + bound - 0.5);
        road.clock.now = lastCall + bound - 0.5;
        road.fire (applyJob);
        EXPECT_FALSE (applied (p)) << "applied while the host's next call may still come";

        road.clock.now = lastCall + bound;
        road.fire (applyJob);
        EXPECT_TRUE (applied (p));
    }
}

// A host that never called, or whose last call is older than the limit, gets its state at the first look:
// a project restored before playing, or while the transport stands; never prepared too.
TEST (StateLoadCadence, AHostThatIsNotPlayingGetsItsStateAtTheFirstLook)
{
    enum Host { neverPrepared, neverCalled, calledLongAgo };
    for (const Host host : { neverPrepared, neverCalled, calledLongAgo })
    {
        SCOPED_TRACE (host);
        DrivenClock clock;
        QvtesselAudioProcessor p;
        p.getFadeOutWait().setClock (clock);
        if (host != neverPrepared)
            p.prepareToPlay (48000.0, 512);
        if (host == calledLongAgo)
        {
            auto b = constantBuffer (3, 512, 0.5f);
            runBlocks (p, b, 512);
            clock.now = limit;
        }
        EXPECT_EQ (p.getFadeOutWait().getBoundMs(), limit);

        auto next = std::make_unique<juce::XmlElement> (p.createStateXml());
        next->setAttribute ("presetName", "Next");
        p.setPendingState (std::move (next));
        clock.now += 30.0;
        fireIfRunning (p, applyJob);
        EXPECT_TRUE (applied (p));
    }
}

// A pause of more than the limit is not the host's cadence, and the calls after it show the cadence only
// once they span the limit: until then the wait is the limit, so a door in the bursts' first gaps waits
// for the next burst. After that the wait follows the bursts, not the pause, nor the slower calls before
// it.
TEST (StateLoadCadence, AHostThatPausedIsJudgedByItsBurstsOnceTheyShowTheirCadence)
{
    const Cadence slow { "a call every 400 ms", 256, 256, 1, 400.0, 2000.0, limit };
    StateRoad road (48000.0, 256);
    auto& p = road.p;
    play (road, slow, slow.playedMs);
    EXPECT_EQ (p.getFadeOutWait().getBoundMs(), slow.boundMs);

    road.clock.now += 5000.0;
    const double resumed = road.clock.now, period = periodOf (bursts16x256, road.rate);
    for (int k = 0; k < 12; ++k)
    {
        burst (road, bursts16x256);
        const bool shown = road.clock.now - resumed >= limit;
        EXPECT_NEAR (p.getFadeOutWait().getBoundMs(), shown ? bursts16x256.boundMs : limit, 1.0e-3) << "burst " << k;
        road.clock.now += period;
    }

    // And a door right after a burst waits for the next one, which fades the output out.
    road.clock.now -= period;
    const double lastCall = road.clock.now;
    p.setPendingState (road.state ("Next", 0.25f));
    lookUntil (road, lastCall + 30.0, lastCall + period);
    EXPECT_FALSE (applied (p));
    road.clock.now = lastCall + period;
    road.expectFade (road.call (bursts16x256.perBurst * bursts16x256.callSize, bursts16x256.callSize), false);
    road.fire (applyJob);
    EXPECT_TRUE (applied (p));
}

// Intervals are kept over the window that turns and the one before it. A host whose bursts take time
// (each call 2.5 ms after the one before, the next burst 47.8 ms after a burst's last call) has the window
// turn inside a burst now and then, at some phases of its bursts against the window, with no gap in the
// new window yet: its bound stays that of its gaps after every burst.
TEST (StateLoadCadence, AWindowThatTurnsWithinABurstKeepsTheCadence)
{
    constexpr int calls = 16;
    constexpr double spacing = 2.5;
    for (const double phase : { 0.0, 15.0, 30.0, 45.0, 60.0, 75.0 })
    {
        SCOPED_TRACE (testing::Message() << "the first burst " << phase << " ms before the road's window turns");
        StateRoad road (48000.0, 256);   // its window starts at 0
        auto& p = road.p;
        const double period = periodOf (bursts16x256, road.rate), gap = period - (calls - 1) * spacing;
        const double first = FadeOutWait::windowMs - phase;
        for (double start = first; start < first + 5000.0; start += period)
        {
            for (int k = 0; k < calls; ++k)
            {
                road.clock.now = start + k * spacing;
                road.call (256, 256);
            }
            if (road.clock.now - first >= limit)
                ASSERT_NEAR (p.getFadeOutWait().getBoundMs(), 30.0 + 2.0 * gap, 1.0e-3) << "after the burst at " << start - first << " ms";
        }
    }
}

// A re-preparation is not a pause: the start of the last call stays, so the wait does not end at once.
// But the calls after it show the cadence anew, so until they span the limit the wait is the limit: a
// bursting host re-prepared between a door and its next burst, or one re-prepared to burst from calls of
// a block each with the door in its first gap, gets its state only once the next burst has faded the
// output out. Once they span it, the wait is the bursts' own again.
TEST (StateLoadCadence, AReprepareStartsTheCadenceAnew)
{
    enum When { afterTheDoor, beforeTheNextBurst, beforeTheFirstBurst };
    const Cadence blocks { "a call of 512", 512, 512, 1, 0.0, 1500.0, 30.0 + 2 * 32.0 / 3.0 };
    const struct { When when; const Cadence& before; const char* what; } cases[] = {
        { afterTheDoor, bursts16x256, "bursts, re-prepared 1 ms after the door" },
        { beforeTheNextBurst, bursts16x256, "bursts, re-prepared 1 ms before the next burst" },
        { beforeTheFirstBurst, blocks, "calls of 512, re-prepared 1 ms before bursts, the door after the first" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StateRoad road (48000.0, c.before.prepared);
        auto& p = road.p;
        const double period = periodOf (bursts16x256, road.rate);
        const auto reprepareAt = [&road, &p] (double t)
        {
            road.clock.now = t;
            p.prepareToPlay (road.rate, 256);
            EXPECT_EQ (p.getFadeOutWait().getBoundMs(), limit);
        };

        play (road, c.before, c.before.playedMs);
        EXPECT_NEAR (p.getFadeOutWait().getBoundMs(), c.before.boundMs, 1.0e-3);
        const double nextCall = road.clock.now + periodOf (c.before, road.rate);
        if (c.when == beforeTheFirstBurst)
            reprepareAt (nextCall - 1.0);
        road.clock.now = nextCall;
        burst (road, bursts16x256);

        const double door = road.clock.now;
        p.setPendingState (road.state ("Next", 0.25f));
        if (c.when == beforeTheFirstBurst)
        {
            lookUntil (road, door + 30.0, door + period);
        }
        else
        {
            const double at = c.when == afterTheDoor ? door + 1.0 : door + period - 1.0;
            lookUntil (road, door + 30.0, at);
            reprepareAt (at);
            lookUntil (road, std::max (at, door + 30.0), door + period);
        }
        EXPECT_FALSE (applied (p)) << "applied while the output was heard";

        road.clock.now = door + period;
        road.expectFade (road.call (bursts16x256.perBurst * bursts16x256.callSize, bursts16x256.callSize), false);
        road.fire (applyJob);
        EXPECT_TRUE (applied (p));
        EXPECT_EQ (p.getOutputRamp().getCurrentValue(), 0.0f);

        // Once the bursts since the re-preparation span the limit, the wait follows them again.
        road.clock.now += period;
        play (road, bursts16x256, limit);
        EXPECT_NEAR (p.getFadeOutWait().getBoundMs(), bursts16x256.boundMs, 1.0e-3) << "the cadence shown anew";
    }
}

// A call without samples is not a block: a host that stops but keeps sending empty calls still gets its
// state, the bound after its last call with samples; the empty calls change no cadence either.
TEST (StateLoadCadence, EmptyCallsAreNotCalls)
{
    StateRoad road;
    auto& p = road.p;
    const Cadence blocks { "a call of the prepared size", 480, 480, 1, 0.0, 600.0, 50.0 };
    play (road, blocks, blocks.playedMs);
    const double lastCall = road.clock.now;
    EXPECT_NEAR (p.getFadeOutWait().getBoundMs(), blocks.boundMs, 1.0e-6);

    p.setPendingState (road.state ("Next", 0.25f));
    juce::AudioBuffer<float> empty (3, 0);
    juce::MidiBuffer midi;
    while (! applied (p) && road.clock.now < lastCall + 2.0 * limit)
    {
        road.clock.now += 2.0;
        p.processBlock (empty, midi);
        road.fire (applyJob);
    }
    EXPECT_TRUE (applied (p));
    EXPECT_NEAR (road.clock.now, lastCall + blocks.boundMs, 2.0);
    EXPECT_NEAR (p.getFadeOutWait().getBoundMs(), blocks.boundMs, 1.0e-6);
}
