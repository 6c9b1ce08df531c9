// What a state load sounds like: the door gives the parameters their values at once, while the engine
// keeps its sound until the blocks have faded the output out; there the audio thread switches it, with no
// timer and no message thread, and fades back in once the clear has come through the look-ahead.
#include "StateRoadFixture.h"
#include <algorithm>

using namespace qvtest;

namespace
{
    std::vector<float> concat (std::vector<float> a, const std::vector<float>& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }
}

// Whatever the block, the engine keeps the old feedback through the whole fade-out and takes the new one
// exactly where the output is silent; no timer job runs meanwhile, nor is any needed.
TEST (StateLoadSound, TheSoundSwitchesAtSilenceOnTheAudioThreadAlone)
{
    const struct { double rate; int block; } cases[] = { { 48000.0, 480 }, { 48000.0, 64 }, { 44100.0, 2048 }, { 48000.0, 4096 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.block << " at " << c.rate);
        StateRoad road (c.rate, c.block);
        auto& p = road.p;
        const float before = road.engineFeedback();

        ASSERT_TRUE (p.setPendingState (road.state ("Next", 0.25f)).wasOk());
        EXPECT_FLOAT_EQ (p.getParameterByIndex (ParamIndex::delayFeedback), 0.25f) << "the value at the door";
        EXPECT_EQ (p.presetName.toString(), "Next");
        EXPECT_FALSE (p.isStatePending()) << "the door on the message thread applied the rest";
        EXPECT_TRUE (p.isSoundAhead());
        EXPECT_EQ (road.engineFeedback(), before) << "heard before the fade-out";

        std::vector<float> out;
        while ((int) out.size() < road.steps - 1)
        {
            out = concat (out, road.call (1, 1));
            ASSERT_EQ (road.engineFeedback(), before) << "switched during the fade-out, at " << out.size();
        }
        out = concat (out, road.run (2 * road.steps / c.block + 2));
        EXPECT_EQ (road.engineFeedback(), StateRoad::engineFeedbackFor (0.25f));
        EXPECT_FALSE (p.isSoundAhead());
        road.expectSwitch (out);
        EXPECT_FALSE (p.juce::MultiTimer::isTimerRunning (QvtesselAudioProcessor::applyStateTimer));
    }
}

// A newer state during the fade-out is simply the one switched to: one silence. One during the fade-in
// turns it back from where it is, to a second switch.
TEST (StateLoadSound, ANewerStateIsSwitchedToAtTheNextSilence)
{
    {
        SCOPED_TRACE ("during the fade-out");
        StateRoad road;
        auto& p = road.p;
        p.setPendingState (road.state ("First", 0.25f));
        auto out = road.call (600, 600);
        p.setPendingState (road.state ("Second", 0.75f));
        out = concat (out, road.run (8));
        road.expectSwitch (out);
        EXPECT_EQ (road.engineFeedback(), StateRoad::engineFeedbackFor (0.75f));
        EXPECT_EQ (p.presetName.toString(), "Second");
    }
    {
        SCOPED_TRACE ("during the fade-in");
        StateRoad road;
        auto& p = road.p;
        p.setPendingState (road.state ("First", 0.25f));
        const auto first = road.call (road.steps + 300, 480);
        road.expectSwitch (first);
        EXPECT_EQ (road.engineFeedback(), StateRoad::engineFeedbackFor (0.25f));

        const float level = first.back();
        p.setPendingState (road.state ("Second", 0.75f));
        const auto second = road.call (road.steps, road.steps);
        EXPECT_EQ (road.engineFeedback(), StateRoad::engineFeedbackFor (0.25f)) << "switched before the silence";
        EXPECT_LT (second.front(), level) << "turned back from where it was";
        EXPECT_EQ (second.back(), 0.0f);
        for (size_t k = 1; k < second.size(); ++k)
            ASSERT_LE (second[k], second[k - 1]) << k;
        road.expectFade (road.run (4), true);
        EXPECT_EQ (road.engineFeedback(), StateRoad::engineFeedbackFor (0.75f));
    }
}

// Automation that arrives while the engine keeps its sound (a host's thread or the audio thread, before
// the switch) reaches the engine with the switch, not before it; once switched, at the next block.
TEST (StateLoadSound, AutomationDuringTheFadeOutIsHeardFromTheSwitch)
{
    StateRoad road;
    auto& p = road.p;
    const float before = road.engineFeedback();
    p.setPendingState (road.state ("Next", 0.25f));
    road.run (1);

    setNormalised (p, ParamIndex::delayFeedback, 0.9f);
    EXPECT_EQ (road.engineFeedback(), before);
    std::thread other ([&p] { setNormalised (p, ParamIndex::delayHighPass, 0.6f); });
    other.join();
    road.run (1);
    EXPECT_EQ (road.engineFeedback(), before);

    road.run (3);
    EXPECT_FALSE (p.isSoundAhead());
    EXPECT_EQ (road.engineFeedback(), StateRoad::engineFeedbackFor (p.getParameterByIndex (ParamIndex::delayFeedback)));
    EXPECT_EQ (*p.getDelayParams().getStoredValue ("simpl_hp"), p.getParameterByIndex (ParamIndex::delayHighPass));

    setNormalised (p, ParamIndex::delayFeedback, 0.1f);
    road.run (1);
    EXPECT_EQ (road.engineFeedback(), StateRoad::engineFeedbackFor (p.getParameterByIndex (ParamIndex::delayFeedback)));
}

// A re-preparation (a host's deactivation and activation: a latency change, another rate) at any moment
// of the road leaves the output's gain where it was and heading where it was, a fade ending when it would
// have; the road then goes on. A state handed over while the host played before the re-preparation keeps
// its fade, though no block has run since.
TEST (StateLoadSound, AReprepareLeavesTheGainWhereItWas)
{
    enum Moment { nothingOnItsWay, doorBeforeAnyBlock, fadingOut, heldForTheLookAhead, fadingIn };
    const struct { Moment moment; const char* what; } moments[] = {
        { nothingOnItsWay, "nothing on its way" }, { doorBeforeAnyBlock, "a door, no block since" },
        { fadingOut, "fading out" }, { heldForTheLookAhead, "held for the look-ahead (the state's limiter on)" },
        { fadingIn, "fading in" },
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
                auto next = road.state ("Next", 0.25f);
                next->setAttribute ("master_lim", m.moment == heldForTheLookAhead ? 1.0 : 0.0);
                p.setPendingState (std::move (next));
            }
            if (m.moment == fadingOut)
                last = road.call (700, 700).back();
            if (m.moment == heldForTheLookAhead)
                last = road.call (road.steps + 10, road.steps + 10).back();
            if (m.moment == fadingIn)
                last = road.call (road.steps + 300, 480).back();

            const float target = p.getOutputRamp().getTargetValue();
            const auto phase = p.getOutputPhase();
            p.prepareToPlay (newRate, road.block);
            EXPECT_EQ (p.getOutputRamp().getCurrentValue() * 0.5f, last);
            EXPECT_EQ (p.getOutputRamp().getTargetValue(), target);
            EXPECT_EQ (p.getOutputPhase(), phase);
            EXPECT_EQ (p.isSoundAhead(), m.moment == fadingOut || m.moment == doorBeforeAnyBlock);
            const int left = p.getOutputRamp().remainingSteps();

            // The next sample is one step of the fade on from the last one, at the most; a fade under way
            // has as long left as before, at the new rate.
            const auto next = road.call (1, 1).front();
            const float step = 0.5f / std::floor (0.03f * (float) newRate);
            EXPECT_LE (std::abs (next - last), step + 1.0e-6f) << last << " then " << next;
            if (m.moment == fadingOut || m.moment == fadingIn)
                EXPECT_NEAR (left, std::round ((road.steps - 700 + (m.moment == fadingIn ? 400 : 0)) * newRate / road.rate), 1.0);

            // The road goes on from there, and ends at full level with the state switched to.
            EXPECT_EQ (road.run (12).back(), 0.5f);
            EXPECT_FALSE (p.isSoundAhead());
            if (m.moment != nothingOnItsWay)
                EXPECT_EQ (road.engineFeedback(), StateRoad::engineFeedbackFor (0.25f));
        }
    }
}

// The switch clears the echoes of the state before: with the input silent, nothing sounds after it, the
// new state's echoes of what came in before the load included.
TEST (StateLoadSound, TheSwitchClearsTheEchoesOfTheStateBefore)
{
    constexpr double rate = 48000.0;
    constexpr int block = 480;
    QvtesselAudioProcessor p;
    p.prepareToPlay (rate, block);
    auto ringing = std::make_unique<juce::XmlElement> (p.createStateXml());
    for (const auto& [id, value] : { std::pair { "simpl_timel", 0.3 }, { "simpl_fb", 0.9 }, { "master_mix", 0.5 } })
        ringing->setAttribute (id, value);
    auto next = std::make_unique<juce::XmlElement> (*ringing);
    next->setAttribute ("simpl_timel", 0.1);
    next->setAttribute ("simpl_fb", 0.6);
    ASSERT_TRUE (p.setPendingState (std::move (ringing)).wasOk());

    auto burst = constantBuffer (3, (int) rate / 2, 0.0f);
    for (int i = 0; i < burst.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            burst.setSample (ch, i, 0.3f * (float) std::sin (0.06 * i));
    runBlocks (p, burst, block);
    auto quiet = constantBuffer (3, (int) rate / 5, 0.0f);
    runBlocks (p, quiet, block);
    ASSERT_GT (quiet.getMagnitude (0, quiet.getNumSamples() - block, block), 0.01f) << "the echoes ring on";

    ASSERT_TRUE (p.setPendingState (std::move (next)).wasOk());
    bool switched = false;
    for (int b = 0; b < (int) rate / block; ++b)
    {
        auto out = constantBuffer (3, block, 0.0f);
        runBlocks (p, out, block);
        if (switched)
            ASSERT_EQ (out.getMagnitude (0, block), 0.0f) << "block " << b << " after the load";
        switched = switched || ! p.isSoundAhead();
    }
    EXPECT_TRUE (switched);
}

// After a re-preparation, the first block tells from the host's timeline whether the stream goes on (no
// timeline, a host that plays on or stands still where it stood) or a new one begins (a host that starts
// elsewhere, an audio editor's next render from its start). Going on, a state handed over before or after
// the preparation fades like any other: no cut. A new stream has nothing of the one before: the state
// sounds at full gain from the first sample.
TEST (StateLoadSound, APreparationGoesOnWithTheStreamOrStartsANewOneByTheTimeline)
{
    enum class Host { noTimeline, playsOn, standsStill, startsElsewhere, rendersAgain };
    const struct { Host host; const char* what; bool newStream; } hosts[] = {
        { Host::noTimeline, "no timeline", false }, { Host::playsOn, "plays on", false },
        { Host::standsStill, "stands still", false }, { Host::startsElsewhere, "starts elsewhere", true },
        { Host::rendersAgain, "renders again from 0", true },
    };

    for (const auto& h : hosts)
        for (const bool doorFirst : { false, true })
        {
            SCOPED_TRACE (testing::Message() << h.what << (doorFirst ? ", the door before the preparation" : ", the door after it"));
            StateRoad road;
            auto& p = road.p;
            Timeline timeline;
            timeline.position = 96000;
            timeline.playing = h.host != Host::standsStill;
            if (h.host != Host::noTimeline)
                road.timeline = &timeline;
            road.run (3);

            if (doorFirst)
                p.setPendingState (road.state ("Next", 0.25f));
            p.prepareToPlay (road.rate, road.block);
            if (! doorFirst)
                p.setPendingState (road.state ("Next", 0.25f));
            if (h.host == Host::startsElsewhere)
                timeline.position += 480000;
            if (h.host == Host::rendersAgain)
                timeline.position = 0;

            const auto out = road.run (2 * road.steps / road.block + 2);
            if (h.newStream)
            {
                EXPECT_EQ (*std::min_element (out.begin(), out.end()), 0.5f) << "at full gain from the first sample";
                EXPECT_EQ (p.getOutputPhase(), OutputGate::Phase::open);
            }
            else
            {
                road.expectSwitch (out);
            }
            EXPECT_FALSE (p.isSoundAhead());
            EXPECT_EQ (road.engineFeedback(), StateRoad::engineFeedbackFor (0.25f));
        }
}

// The clear and the effect-unit reset come with the switch; with the limiter on they reach the output a
// look-ahead later, so the fade-in starts rising only then. A switch that turns the limiter on reports its
// latency from that block on.
TEST (StateLoadSound, AFadeInStartsOnceTheClearHasPassedTheLookAhead)
{
    for (const bool limiter : { false, true })
    {
        SCOPED_TRACE (limiter ? "limiter on" : "limiter off");
        StateRoad road;
        auto& p = road.p;
        auto next = road.state ("Next", 0.25f);
        next->setAttribute ("master_lim", limiter ? 1.0 : 0.0);
        p.setPendingState (std::move (next));
        EXPECT_EQ (p.getRunningLatency(), 0) << "the limiter is switched with the sound";

        const int lookAhead = limiter ? 48 : 0;
        const auto out = road.run (8);
        EXPECT_EQ (p.getMainEngine().getLimiterLookAhead(), 48);
        EXPECT_EQ (p.getRunningLatency(), lookAhead);
        road.expectSwitch (out, lookAhead);
    }
}

namespace
{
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

    /** How a host calls around a load: perBurst calls of call samples back to back once every
        perBurst × call samples, on a block prepared at prepared samples. A state is handed over after
        about playedMs, right after a burst. */
    struct Host
    {
        double rate;
        int prepared, call, perBurst;
        bool limiterBefore = false, limiterAfter = false;
        double playedMs = 3500.0;
    };

    std::ostream& operator<< (std::ostream& out, const Host& h)
    {
        return out << h.perBurst << " x " << h.call << " on a prepared " << h.prepared << " at " << h.rate << ", limiter "
                   << h.limiterBefore << " then " << h.limiterAfter << ", the door after " << h.playedMs << " ms";
    }

    /** What a host hears of a 220 Hz tone (rising over its first 30 ms) with audible echoes (feedback
        0.6, mix 0.5) through a processor of its own, a state with other echoes (feedback and low-pass)
        handed over right after the burst that ends at load (none when load < 0). Also where the output
        was exactly silent on both channels. */
    struct Heard
    {
        juce::AudioBuffer<float> out;
        std::vector<int> silentAt;
        bool ahead = false;
        int latency = 0;   // at the end
    };

    Heard hear (const Host& h, int load, int length)
    {
        QvtesselAudioProcessor p;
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
        for (int start = 0; start < out.getNumSamples(); start += burst)
        {
            if (start == load)
                p.setPendingState (std::move (next));
            const int n = juce::jmin (burst, out.getNumSamples() - start);
            juce::AudioBuffer<float> calls (out.getArrayOfWritePointers(), 3, start, n);
            runBlocks (p, calls, h.call);
        }
        out.setSize (2, out.getNumSamples(), true);
        for (int n = juce::jmax (0, load); load >= 0 && n < out.getNumSamples(); ++n)
            if (out.getSample (0, n) == 0.0f && out.getSample (1, n) == 0.0f)
                heard.silentAt.push_back (n);
        heard.ahead = p.isSoundAhead();
        heard.latency = p.getRunningLatency();
        return heard;
    }

    /** The state's sound must switch at silence, within the fade of the load's next call, and from the
        load to well past the first echo after the clear the output's curvature must stay within 8 times
        the steadier state's own (a plain linear fade of 30 ms reaches up to about 3.6 at these rates). A
        processor's echoes settle only over its first second or two, so where the old state has not played
        that long, the reference is also what the same host hears there without the load. */
    void expectLoadHeardWithoutAClick (const Host& h)
    {
        SCOPED_TRACE (testing::Message() << h);
        const int burst = h.call * h.perBurst;
        const int played = (int) (h.playedMs * h.rate / 1000.0);
        const int load = played - played % burst + burst;
        const int steady = (int) (0.5 * h.rate), length = load + (int) (3.5 * h.rate);
        const int fade = (int) std::floor ((double) 0.03f * h.rate);

        const auto heard = hear (h, load, length);
        const int lookAhead = heard.latency;
        EXPECT_EQ (lookAhead > 0, h.limiterAfter);
        ASSERT_FALSE (heard.ahead);
        ASSERT_FALSE (heard.silentAt.empty()) << "never silent";
        const int silentFrom = heard.silentAt.front(), silentTo = heard.silentAt.back();
        EXPECT_EQ (silentFrom, load + fade - 1) << "the fade-out starts at the load's first sample and ends silent";
        EXPECT_EQ (silentTo - silentFrom, lookAhead) << "one silence: the switch and the look-ahead";
        EXPECT_EQ ((int) heard.silentAt.size(), lookAhead + 1);

        const auto& out = heard.out;
        const auto window = [&] (const juce::AudioBuffer<float>& b) { return maxCurvature (b, load, load + (int) (1.5 * h.rate)); };
        float reference = maxCurvature (out, length - steady, length).most;
        if (load >= 4 * steady)
            reference = juce::jmin (reference, maxCurvature (out, load - steady, load).most);
        else
            reference = juce::jmax (reference, window (hear (h, -1, length).out).most);
        ASSERT_GT (reference, 0.0f);
        const auto click = window (out);
        EXPECT_LT (click.most / reference, 8.0f) << "at " << 1000.0 * (click.at - load) / h.rate << " ms after the load";
    }
}

// However the host calls (one call a block, bursts played ahead, calls longer than the prepared block) and
// whichever way the limiter goes, the sound switches in the load's next call at silence and is heard
// without a click.
TEST (StateLoadSound, ALoadIsHeardWithoutAClick)
{
    const Host hosts[] = {
        { 48000.0, 512, 512, 1, false, false }, { 48000.0, 512, 512, 1, false, true }, { 48000.0, 512, 512, 1, true, true },
        { 44100.0, 2048, 2048, 1, true, false }, { 44100.0, 64, 64, 1, false, true }, { 48000.0, 480, 480, 4, false, false },
        { 48000.0, 64, 64, 32, false, false }, { 48000.0, 128, 128, 16, false, false }, { 48000.0, 480, 480, 6, false, true },
        { 48000.0, 256, 256, 16, false, false }, { 48000.0, 64, 64, 64, true, false }, { 48000.0, 1024, 1024, 32, false, true },
        { 48000.0, 512, 4096, 1, false, false }, { 48000.0, 512, 6144, 1, false, true },
    };
    for (const auto& h : hosts)
        expectLoadHeardWithoutAClick (h);
}
