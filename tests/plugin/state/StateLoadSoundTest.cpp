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

    /** How a host calls around a load: perBurst calls of call samples back to back (the clock standing
        still) once every perBurst × call samples, on a block prepared at prepared samples. It plays for
        playedMs (0: it never called before), makes no call for pauseMs, resumes, and after gap more
        bursts a state is handed over. */
    struct Host
    {
        double rate;
        int prepared, call, perBurst;
        bool limiterBefore = false, limiterAfter = false;
        double playedMs = 3500.0, pauseMs = 0.0;
        int gap = 0;
    };

    std::ostream& operator<< (std::ostream& out, const Host& h)
    {
        return out << h.perBurst << " x " << h.call << " on a prepared " << h.prepared << " at " << h.rate << ", limiter "
                   << h.limiterBefore << " then " << h.limiterAfter << ", played " << h.playedMs << " ms, paused " << h.pauseMs
                   << " ms, the door after burst " << h.gap << " since";
    }

    /** What a host hears of a 220 Hz tone (rising over its first 30 ms) with audible echoes (feedback
        0.6, mix 0.5) through a processor of its own, a state with other echoes (feedback and low-pass)
        handed over right after the burst that ends at load (none when load < 0), the road's jobs on
        exact timers. */
    struct Heard
    {
        juce::AudioBuffer<float> out;
        std::optional<float> gainAtApplication;
        bool pending = false;
    };

    Heard hear (const Host& h, int resumed, int load, int length)
    {
        DrivenClock clock;
        QvtesselAudioProcessor p;
        p.getFadeOutWait().setClock (clock);
        p.prepareToPlay (h.rate, h.prepared);
        const auto& ids = p.getParameterIds();
        setNormalised (p, ids.indexOf ("simpl_fb"), 0.6f);
        setNormalised (p, ids.indexOf ("master_lim"), h.limiterBefore ? 1.0f : 0.0f);
        auto next = std::make_unique<juce::XmlElement> (p.createStateXml());
        next->setAttribute ("presetName", "Next");
        next->setAttribute ("simpl_fb", 0.45);
        next->setAttribute ("simpl_lp", 0.8);
        next->setAttribute ("master_lim", h.limiterAfter ? 1.0 : 0.0);

        Heard heard { juce::AudioBuffer<float> (3, length), {}, false };
        auto& out = heard.out;
        out.clear();
        for (int n = 0; n < out.getNumSamples(); ++n)
            for (int ch = 0; ch < 2; ++ch)
                out.setSample (ch, n, 0.3f * juce::jmin (1.0f, (float) n / (0.03f * (float) h.rate))
                                          * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * n / h.rate));

        const int burst = h.call * h.perBurst;
        const auto timeOf = [&] (int sample) { return 1000.0 * sample / h.rate + (sample >= resumed ? h.pauseMs : 0.0); };
        ExactTimers timers (p, clock);
        for (int start = 0; start < out.getNumSamples(); start += burst)
        {
            timers.advanceTo (timeOf (start));
            const int n = juce::jmin (burst, out.getNumSamples() - start);
            juce::AudioBuffer<float> calls (out.getArrayOfWritePointers(), 3, start, n);
            runBlocks (p, calls, h.call);
            if (start + n == load)
            {
                p.setPendingState (std::move (next));
                timers.note (QvtesselAudioProcessor::applyStateTimer);
            }
        }
        timers.advanceTo (timeOf (out.getNumSamples()));
        out.setSize (2, out.getNumSamples(), true);
        heard.gainAtApplication = timers.gainAtApplication;
        heard.pending = p.isStatePending();
        return heard;
    }

    /** The state must be applied at silence, and from the load to well past the first echo after the
        buffer clear the output's curvature must stay within 8 times the steadier state's own (a plain
        linear fade of 30 ms reaches up to about 3.6 at these rates). A processor's echoes settle only
        over its first second or two, so where the old state has not played that long, the reference is
        also what the same host hears there without the load. */
    void expectLoadHeardWithoutAClick (const Host& h)
    {
        SCOPED_TRACE (testing::Message() << h);
        const int burst = h.call * h.perBurst;
        const int played = (int) (h.playedMs * h.rate / 1000.0);
        const int resumed = played - played % burst, load = resumed + h.gap * burst;
        const int steady = (int) (0.5 * h.rate), length = load + (int) (3.5 * h.rate);

        const auto heard = hear (h, resumed, load, length);
        ASSERT_FALSE (heard.pending);
        ASSERT_TRUE (heard.gainAtApplication.has_value()) << "never applied";
        EXPECT_EQ (*heard.gainAtApplication, 0.0f) << "applied while the output was heard";

        const auto& out = heard.out;
        const auto window = [&] (const juce::AudioBuffer<float>& b) { return maxCurvature (b, load, load + (int) (1.5 * h.rate)); };
        float reference = maxCurvature (out, length - steady, length).most;
        if (load >= 4 * steady)
            reference = juce::jmin (reference, maxCurvature (out, load - steady, load).most);
        else
            reference = juce::jmax (reference, window (hear (h, resumed, -1, length).out).most);
        ASSERT_GT (reference, 0.0f);
        const auto click = window (out);
        EXPECT_LT (click.most / reference, 8.0f) << "at " << 1000.0 * (click.at - load) / h.rate << " ms after the load";
    }
}

// However the host calls and whichever way the limiter goes, a load right after a host's call is applied
// at silence and heard without a click.
TEST (StateLoadSound, ALoadIsHeardWithoutAClick)
{
    const Host hosts[] = {
        { 48000.0, 512, 512, 1, false, false }, { 48000.0, 512, 512, 1, false, true }, { 48000.0, 512, 512, 1, true, true },
        { 44100.0, 2048, 2048, 1, true, false }, { 44100.0, 64, 64, 1, false, true }, { 48000.0, 480, 480, 4, false, false },
        // Bursts, and calls longer than the prepared size: the host calls further apart than the fade and
        // two prepared blocks while it plays on.
        { 48000.0, 64, 64, 32, false, false }, { 48000.0, 128, 128, 16, false, false }, { 48000.0, 480, 480, 6, false, true },
        { 48000.0, 256, 256, 16, false, false }, { 48000.0, 64, 64, 64, true, false },
        { 48000.0, 512, 4096, 1, false, false }, { 48000.0, 512, 6144, 1, false, true },
    };
    for (const auto& h : hosts)
        expectLoadHeardWithoutAClick (h);
}

// A host that starts, or resumes after a pause, in bursts or long calls has not shown its cadence in its
// first gaps: a load there is applied at silence all the same, and heard without a click. The window the
// cadence is kept in turns at any point of a 1.5 s pause.
TEST (StateLoadSound, ALoadInAHostsFirstGapsIsHeardWithoutAClick)
{
    const struct { int prepared, call, perBurst; } cadences[] = { { 256, 256, 16 }, { 64, 64, 64 }, { 512, 512, 8 }, { 512, 4096, 1 } };
    const struct { double playedMs, pauseMs; } pauses[] = {
        { 0.0, 0.0 },   // never called before
        { 3500.0, 600.0 }, { 3500.0, 1500.0 }, { 3750.0, 1500.0 }, { 4000.0, 1500.0 }, { 4250.0, 1500.0 }, { 3500.0, 5000.0 },
    };
    for (const auto& c : cadences)
        for (const auto& pause : pauses)
            for (const int gap : { 1, 2, 3 })
                expectLoadHeardWithoutAClick ({ 48000.0, c.prepared, c.call, c.perBurst, false, false, pause.playedMs, pause.pauseMs, gap });
}
