// How long a state waits for the blocks to fade the output out before it is applied all the same: as long
// as the host's own cadence says it plays on (the fade and two of the longest intervals between the
// starts of its calls lately, at least the prepared block), never longer than the limit.
#include "StateRoadFixture.h"

using namespace qvtest;

namespace
{
    constexpr auto applyJob = QvtesselAudioProcessor::applyStateTimer;

    bool applied (QvtesselAudioProcessor& p) { return p.presetName.toString() == "Next"; }

    /** How a host calls: perBurst calls of callSize samples back to back (the clock standing still) once
        every perBurst × callSize samples, on a block prepared at prepared samples; and the wait it gives
        at 48 kHz: 30 ms and two of the longest interval between calls (at least the prepared block),
        at most 500 ms. */
    struct Cadence
    {
        const char* what;
        int prepared, callSize, perBurst;
        double periodMs;   // from one burst to the next; 0: the burst's own length
        double boundMs;
    };

    double periodOf (const Cadence& c, double rate)
    {
        return c.periodMs > 0.0 ? c.periodMs : 1000.0 * c.perBurst * c.callSize / rate;
    }

    /** Plays bursts of the cadence for the given time, the first at the clock's time; the clock ends at
        the start of the last burst. */
    void play (StateRoad& road, const Cadence& c, double forMs)
    {
        const double period = periodOf (c, road.rate), end = road.clock.now + forMs;
        for (;;)
        {
            road.call (c.perBurst * c.callSize, c.callSize);
            if (road.clock.now + period > end)
                break;
            road.clock.now += period;
        }
    }
}

// A host that plays on in its cadence calls again within the bound, so the blocks fade the output out
// before the state is applied; one that stops right after a door gets its state the bound after the start
// of its last call, and not 0.5 ms before: at most the limit.
TEST (StateLoadCadence, AHostThatStopsGetsItsStateTheBoundAfterItsLastCall)
{
    const Cadence cadences[] = {
        { "a call of the prepared size", 480, 480, 1, 0.0, 50.0 },
        { "bursts of 16 x 256", 256, 256, 16, 0.0, 30.0 + 2 * 256.0 / 3.0 },
        { "bursts of 64 x 64", 64, 64, 64, 0.0, 30.0 + 2 * 256.0 / 3.0 },
        { "calls of 4096 on a prepared 512", 512, 4096, 1, 0.0, 30.0 + 2 * 256.0 / 3.0 },
        { "4 x 480 every 40 ms", 480, 480, 4, 0.0, 110.0 },
        { "a call every 400 ms: the limit", 512, 512, 1, 400.0, 500.0 },
    };
    for (const auto& c : cadences)
    {
        SCOPED_TRACE (c.what);
        StateRoad road (48000.0, c.prepared);
        auto& p = road.p;
        play (road, c, 1500.0);
        const double lastCall = road.clock.now, bound = c.boundMs;
        EXPECT_NEAR (p.getFadeOutWait().getBoundMs(), bound, 1.0e-3);
        EXPECT_LE (bound, FadeOutWait::limitMs);

        p.setPendingState (road.state ("Next", 0.25f));
        road.clock.now = lastCall + 30.0;
        road.fire (applyJob);
        road.clock.now = lastCall + bound - 0.5;
        road.fire (applyJob);
        EXPECT_FALSE (applied (p)) << "applied while the host's next call may still come";

        road.clock.now = lastCall + bound;
        road.fire (applyJob);
        EXPECT_TRUE (applied (p));
    }
}

// A pause of seconds is not the host's cadence, and what it played before the pause is forgotten: after
// three bursts the wait follows the bursts, not the pause, nor the slower calls before it.
TEST (StateLoadCadence, AHostThatPausedIsJudgedByItsBurstsAfterThePause)
{
    const Cadence slow { "a call every 400 ms", 256, 256, 1, 400.0, 500.0 },
                  bursts { "bursts of 16 x 256", 256, 256, 16, 0.0, 30.0 + 2 * 256.0 / 3.0 };
    StateRoad road (48000.0, 256);
    auto& p = road.p;
    play (road, slow, 2000.0);
    EXPECT_EQ (p.getFadeOutWait().getBoundMs(), slow.boundMs);

    road.clock.now += 5000.0;
    play (road, bursts, 3 * periodOf (bursts, road.rate) - 1.0);
    EXPECT_NEAR (p.getFadeOutWait().getBoundMs(), bursts.boundMs, 1.0e-3);

    // And a door right after the last burst waits for the next one, which fades the output out.
    const double lastCall = road.clock.now;
    p.setPendingState (road.state ("Next", 0.25f));
    for (double t = lastCall + 30.0; t < lastCall + periodOf (bursts, road.rate); t += QvtesselAudioProcessor::fadeOutCheckMs)
    {
        road.clock.now = t;
        road.fire (applyJob);
    }
    EXPECT_FALSE (applied (p));
    road.clock.now = lastCall + periodOf (bursts, road.rate);
    road.expectFade (road.call (bursts.perBurst * bursts.callSize, bursts.callSize), false);
    road.fire (applyJob);
    EXPECT_TRUE (applied (p));
}

// A call without samples is not a block: a host that stops but keeps sending empty calls still gets its
// state, the bound after its last call with samples; the empty calls change no cadence either.
TEST (StateLoadCadence, EmptyCallsAreNotCalls)
{
    StateRoad road;
    auto& p = road.p;
    const double bound = p.getFadeOutWait().getBoundMs();
    EXPECT_NEAR (bound, 30.0 + 2 * 10.0, 1.0e-6);

    p.setPendingState (road.state ("Next", 0.25f));
    juce::AudioBuffer<float> empty (3, 0);
    juce::MidiBuffer midi;
    while (! applied (p) && road.clock.now < 2.0 * FadeOutWait::limitMs)
    {
        road.clock.now += 2.0;
        p.processBlock (empty, midi);
        road.fire (applyJob);
    }
    EXPECT_TRUE (applied (p));
    EXPECT_NEAR (road.clock.now, bound, 2.0);
    EXPECT_NEAR (p.getFadeOutWait().getBoundMs(), bound, 1.0e-6);
}
