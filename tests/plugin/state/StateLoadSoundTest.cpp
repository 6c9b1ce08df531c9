// What a state load sounds like: applied only where it is not heard, no jump in the output's gain at a
// re-preparation, and a fade-in that starts once the buffer clear has come through the look-ahead.
#include "StateRoadFixture.h"
#include <algorithm>
#include <map>
#include <optional>

using namespace qvtest;

namespace
{
    constexpr auto applyJob = QvtesselAudioProcessor::applyStateTimer;
    constexpr auto fadeInJob = QvtesselAudioProcessor::fadeInTimer;

    bool applied (QvtesselAudioProcessor& p) { return p.presetName.toString() == "Next"; }

    std::vector<float> concat (std::vector<float> a, const std::vector<float>& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }
}

// The application job looks from 30 ms on (here also as a timer firing early, before any block) and
// applies the state only at the first look after a block that ended with the output faded out: blocks
// longer than the fade included, whose host leaves more than 30 ms between two blocks.
TEST (StateLoadSound, AStateIsAppliedOnlyOnceTheBlocksHaveFadedTheOutputOut)
{
    const struct { double rate; int block; } cases[] = { { 48000.0, 480 }, { 48000.0, 64 }, { 44100.0, 2048 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.block << " at " << c.rate);
        StateRoad road (c.rate, c.block);
        auto& p = road.p;

        p.setPendingState (road.state ("Next", 0.25f));
        road.fire (applyJob);
        EXPECT_FALSE (applied (p)) << "applied before any block faded the output out";
        road.expectWaiting (applyJob, QvtesselAudioProcessor::fadeOutCheckMs);

        std::vector<float> fadeOut;
        road.clock.now = 30.0;   // the first look falls due; no block has run since the door
        while (! applied (p))
        {
            ASSERT_LT ((int) fadeOut.size(), 2 * road.steps) << "never applied";
            road.fire (applyJob);
            if (applied (p))
                break;
            fadeOut = concat (fadeOut, road.run (1));
        }
        ASSERT_GE ((int) fadeOut.size(), road.steps);
        EXPECT_LT ((int) fadeOut.size(), road.steps + c.block) << "the first silent block was not taken";
        road.expectFade (fadeOut, false);

        road.expectSilent (road.run (3), "between the application and the fade-in");
        road.fire (fadeInJob);
        road.expectFade (road.run (2 * road.steps / c.block + 1), true);
    }
}

// A state applied while no block had faded the output out after its door (the host paused, right after
// the door or after a block that began the fade-out) fades in from silence when the blocks come again,
// whether or not its fade-in came during the pause: the first sample one step of the fade, then the whole
// fade; a fade-in still to come keeps the output silent until it.
TEST (StateLoadSound, AStateAppliedWhileNoBlockRanFadesInFromSilence)
{
    for (const bool blockBeforeThePause : { false, true })
    {
        for (const bool fadeInDuringThePause : { false, true })
        {
            SCOPED_TRACE (testing::Message() << (blockBeforeThePause ? "a block, then the pause" : "the pause at the door")
                                             << (fadeInDuringThePause ? ", fade-in during the pause" : ", fade-in after it"));
            StateRoad road;
            auto& p = road.p;
            p.setPendingState (road.state ("Next", 0.25f));
            if (blockBeforeThePause)
                EXPECT_NEAR (road.run (1).back(), 0.5f * (1.0f - 480.0f / (float) road.steps), 1.0e-5f);

            road.applyWithNoBlocks();
            ASSERT_TRUE (applied (p));
            if (fadeInDuringThePause)
            {
                road.fire (fadeInJob);
            }
            else
            {
                road.expectSilent (road.run (3), "after the pause, before the fade-in");
                road.fire (fadeInJob);
            }
            road.expectFade (road.run (4), true);
        }
    }

    // Never prepared, the wait is about the fade's length.
    QvtesselAudioProcessor fresh;
    EXPECT_NEAR (fresh.getFadeOutWait().getBoundMs(), 30.0, 1.0e-3);
}

// A re-preparation (a host's deactivation and activation: a latency change, another rate) at any moment
// of the road leaves the output's gain where it was and heading where it was; the road then goes on.
TEST (StateLoadSound, AReprepareLeavesTheGainWhereItWas)
{
    enum Moment { nothingOnItsWay, fadingOut, fadedOut, applied_, fadeInPosted, fadingIn };
    const struct { Moment moment; const char* what; } moments[] = {
        { nothingOnItsWay, "nothing on its way" }, { fadingOut, "fading out" }, { fadedOut, "faded out, waiting" },
        { applied_, "applied" }, { fadeInPosted, "fade-in posted" }, { fadingIn, "fading in" },
    };

    for (const double newRate : { 48000.0, 44100.0 })
    {
        for (const auto& m : moments)
        {
            SCOPED_TRACE (testing::Message() << m.what << ", prepared again at " << newRate);
            StateRoad road;
            auto& p = road.p;
            auto last = road.run (1).back();
            if (m.moment != nothingOnItsWay)
            {
                p.setPendingState (road.state ("Next", 0.25f));
                last = road.run (m.moment == fadingOut ? 1 : 3).back();
            }
            if (m.moment >= applied_)
            {
                road.fire (applyJob);
                ASSERT_TRUE (applied (p));
            }
            if (m.moment >= fadeInPosted)
                road.fire (fadeInJob);
            if (m.moment == fadingIn)
                last = road.run (1).back();

            const float target = p.getOutputRamp().getTargetValue();
            p.prepareToPlay (newRate, road.block);
            EXPECT_EQ (p.getOutputRamp().getCurrentValue() * 0.5f, last);
            EXPECT_EQ (p.getOutputRamp().getTargetValue(), target);

            // The next sample is one step of the fade on from the last one, at the most.
            const auto next = road.run (1).front();
            const float step = 0.5f / std::floor (0.03f * (float) newRate);
            EXPECT_LE (std::abs (next - last), step + 1.0e-6f) << last << " then " << next;

            // The road goes on from there, and ends at full level with the state applied.
            road.run (3);
            road.fire (applyJob);
            road.fire (fadeInJob);
            EXPECT_EQ (road.run (4).back(), 0.5f);
            EXPECT_EQ (m.moment == nothingOnItsWay, ! applied (p));
        }
    }
}

// The buffer clear and the effect-unit reset come with the block that takes the fade-in; with the
// limiter on they reach the output a look-ahead later, so the fade-in starts rising only then: also when
// no block runs between the application, which switches the limiter on, and the fade-in.
TEST (StateLoadSound, AFadeInStartsOnceTheClearHasPassedTheLookAhead)
{
    for (const int blocksBetween : { 5, 0 })
    {
        for (const bool limiter : { false, true })
        {
            SCOPED_TRACE (testing::Message() << (limiter ? "limiter on" : "limiter off") << ", " << blocksBetween
                                             << " blocks between the application and the fade-in");
            StateRoad road;
            auto& p = road.p;
            auto next = road.state ("Next", 0.25f);
            next->setAttribute ("master_lim", limiter ? 1.0 : 0.0);
            p.setPendingState (std::move (next));
            road.run (3);
            road.fire (applyJob);
            ASSERT_TRUE (applied (p));
            road.run (blocksBetween);
            const int lookAhead = limiter ? p.getMainEngine().getLimiterLookAhead() : 0;
            EXPECT_EQ (lookAhead, limiter ? 48 : 0);

            road.fire (fadeInJob);
            const auto out = road.run (4);
            EXPECT_EQ (p.getRunningLatency(), lookAhead);
            road.expectSilent ({ out.begin(), out.begin() + lookAhead }, "within the look-ahead");
            road.expectFade ({ out.begin() + lookAhead, out.end() }, true);
        }
    }
}

namespace
{
    /** The state road's jobs fired at the times they fall due, as exact timers would, between blocks
        paced at their own length on the processor's clock. */
    struct ExactTimers
    {
        ExactTimers (QvtesselAudioProcessor& processor, DrivenClock& c) : p (processor), clock (c) {}

        /** After anything that may have started or stopped a job; restarted names one started again. */
        void note (std::optional<QvtesselAudioProcessor::TimerJob> restarted = {})
        {
            for (auto job : jobs)
            {
                if (job == restarted || ! p.juce::MultiTimer::isTimerRunning (job))
                    due.erase (job);
                if (p.juce::MultiTimer::isTimerRunning (job) && due.count (job) == 0)
                    due[job] = clock.now + p.juce::MultiTimer::getTimerInterval (job);
            }
        }

        /** Fires every job that falls due up to t, in order, at its own time. */
        void advanceTo (double t)
        {
            for (;;)
            {
                const auto next = std::min_element (due.begin(), due.end(),
                                                    [] (const auto& a, const auto& b) { return a.second < b.second; });
                if (next == due.end() || next->second > t)
                    break;
                const auto job = next->first;
                clock.now = next->second;
                due.erase (next);
                p.timerCallback (job);
                if (job == QvtesselAudioProcessor::applyStateTimer && ! gainAtApplication && applied (p))
                    gainAtApplication = p.getOutputRamp().getCurrentValue();
                note (job);
            }
            clock.now = t;
        }

        static constexpr QvtesselAudioProcessor::TimerJob jobs[] = {
            QvtesselAudioProcessor::applyStateTimer, QvtesselAudioProcessor::fadeInTimer,
            QvtesselAudioProcessor::stateLoadedTimer
        };
        QvtesselAudioProcessor& p;
        DrivenClock& clock;
        std::map<QvtesselAudioProcessor::TimerJob, double> due;
        std::optional<float> gainAtApplication;   // the output's gain when the state named "Next" was applied
    };

    /** The largest second difference |y[n] - 2y[n-1] + y[n-2]| of either channel over [from, to), and
        where it lies. */
    struct Curvature { float most = 0.0f; int at = 0; };
    Curvature maxCurvature (const juce::AudioBuffer<float>& out, int from, int to)
    {
        Curvature c;
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
        {
            const float* y = out.getReadPointer (ch);
            for (int n = juce::jmax (2, from); n < to; ++n)
                if (const float d = std::abs (y[n] - 2.0f * y[n - 1] + y[n - 2]); d > c.most)
                    c = { d, n };
        }
        return c;
    }
}

// A steady 220 Hz tone with audible echoes (feedback 0.6, mix 0.5), a state with other echoes (feedback
// and low-pass) handed over right after a burst of calls, the road's jobs on exact timers, the clock
// standing still within a burst: the state is applied at silence, and from the load to well past the
// first echo after the buffer clear the output's curvature stays within 8 times the steadier state's own
// (a plain linear fade of 30 ms reaches about 4), however the host calls and whichever way the limiter
// goes.
TEST (StateLoadSound, ALoadIsHeardWithoutAClick)
{
    const struct { double rate; int prepared, call, perBurst; bool limiterBefore, limiterAfter; } cases[] = {
        { 48000.0, 512, 512, 1, false, false }, { 48000.0, 512, 512, 1, false, true }, { 48000.0, 512, 512, 1, true, true },
        { 44100.0, 2048, 2048, 1, true, false }, { 44100.0, 64, 64, 1, false, true }, { 48000.0, 480, 480, 4, false, false },
        // Bursts, and calls longer than the prepared size: the host calls further apart than the fade and
        // two prepared blocks while it plays on.
        { 48000.0, 64, 64, 32, false, false }, { 48000.0, 128, 128, 16, false, false }, { 48000.0, 480, 480, 6, false, true },
        { 48000.0, 256, 256, 16, false, false }, { 48000.0, 64, 64, 64, true, false },
        { 48000.0, 512, 4096, 1, false, false }, { 48000.0, 512, 6144, 1, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.perBurst << " x " << c.call << " on a prepared " << c.prepared << " at "
                                         << c.rate << ", limiter " << c.limiterBefore << " then " << c.limiterAfter);
        DrivenClock clock;
        QvtesselAudioProcessor p;
        p.getFadeOutWait().setClock (clock);
        p.prepareToPlay (c.rate, c.prepared);
        const auto& ids = p.getParameterIds();
        setNormalised (p, ids.indexOf ("simpl_fb"), 0.6f);
        setNormalised (p, ids.indexOf ("master_lim"), c.limiterBefore ? 1.0f : 0.0f);
        auto next = std::make_unique<juce::XmlElement> (p.createStateXml());
        next->setAttribute ("presetName", "Next");
        next->setAttribute ("simpl_fb", 0.45);
        next->setAttribute ("simpl_lp", 0.8);
        next->setAttribute ("master_lim", c.limiterAfter ? 1.0 : 0.0);

        const int burst = c.call * c.perBurst;
        const int warmUp = (int) (3.0 * c.rate), steady = (int) (0.5 * c.rate), after = (int) (3.5 * c.rate);
        const int load = warmUp + steady - (warmUp + steady) % burst;   // right after a burst
        juce::AudioBuffer<float> out (3, load + after);
        out.clear();
        for (int n = 0; n < out.getNumSamples(); ++n)
            for (int ch = 0; ch < 2; ++ch)
                out.setSample (ch, n, 0.3f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * n / c.rate));

        ExactTimers timers (p, clock);
        juce::MidiBuffer midi;
        for (int start = 0; start < out.getNumSamples(); start += burst)
        {
            const int n = juce::jmin (burst, out.getNumSamples() - start);
            juce::AudioBuffer<float> calls (out.getArrayOfWritePointers(), 3, start, n);
            runBlocks (p, calls, c.call);
            if (start + n == load)
            {
                p.setPendingState (std::move (next));
                timers.note (QvtesselAudioProcessor::applyStateTimer);
            }
            timers.advanceTo (1000.0 * (start + n) / c.rate);
        }
        ASSERT_FALSE (p.isStatePending());
        ASSERT_TRUE (timers.gainAtApplication.has_value()) << "never applied";
        EXPECT_EQ (*timers.gainAtApplication, 0.0f) << "applied while the output was heard";
        out.setSize (2, out.getNumSamples(), true);

        const float steadier = juce::jmin (maxCurvature (out, load - steady, load).most,
                                           maxCurvature (out, out.getNumSamples() - steady, out.getNumSamples()).most);
        ASSERT_GT (steadier, 0.0f);
        const auto heard = maxCurvature (out, load, load + (int) (1.5 * c.rate));
        EXPECT_LT (heard.most / steadier, 8.0f) << "at " << 1000.0 * (heard.at - load) / c.rate << " ms after the load";
    }
}
