// A render right after a state load (an audio editor applying the effect, a bounce, a freeze) renders that
// state from its first block: a host that is not playing has the state applied before its next block, and
// an offline render fades out, has it applied and fades back in with no silent stretch between.
#include "StateRoadFixture.h"
#include <thread>

using namespace qvtest;

namespace
{
    constexpr double rate = 48000.0;

    /** A stereo tone of 0.3 with a silent side chain, samples long. */
    juce::AudioBuffer<float> tone (int samples)
    {
        juce::AudioBuffer<float> b (3, samples);
        b.clear();
        for (int n = 0; n < samples; ++n)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, n, 0.3f * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0 * n / rate));
        return b;
    }

    /** What p gives of the tone in calls of callSize samples. */
    juce::AudioBuffer<float> render (QvtesselAudioProcessor& p, int samples, int callSize)
    {
        auto b = tone (samples);
        runBlocks (p, b, callSize);
        b.setSize (2, samples, true);
        return b;
    }

    /** A state of p's own with echoes its defaults lack. */
    std::unique_ptr<juce::XmlElement> echoes (QvtesselAudioProcessor& p, const juce::String& name, double feedback)
    {
        auto e = std::make_unique<juce::XmlElement> (p.createStateXml());
        e->setAttribute ("presetName", name);
        e->setAttribute ("simpl_timel", 0.2);
        e->setAttribute ("simpl_fb", feedback);
        e->setAttribute ("simpl_lp", 0.8);
        e->setAttribute ("master_mix", 0.7);
        return e;
    }

    float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        float most = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < a.getNumSamples(); ++n)
                most = juce::jmax (most, std::abs (a.getSample (ch, n) - b.getSample (ch, n)));
        return most;
    }

    /** The render of a fresh instance that applied element before it was prepared. */
    juce::AudioBuffer<float> renderAppliedFirst (const juce::XmlElement& element, int samples, int callSize)
    {
        QvtesselAudioProcessor reference;
        reference.applyStateXml (&element);
        reference.prepareToPlay (rate, callSize);
        return render (reference, samples, callSize);
    }

    void handOver (QvtesselAudioProcessor& p, const juce::XmlElement& element, bool hostsBlock)
    {
        if (hostsBlock)
        {
            const auto block = blockOf (element);
            p.setStateInformation (block.getData(), (int) block.getSize());
        }
        else
        {
            ASSERT_TRUE (p.setPendingState (std::make_unique<juce::XmlElement> (element)).wasOk());
        }
    }
}

// A host that has not called since it prepared the plug-in (or never prepared it) heard nothing: the state
// is in place when the door returns, and the render equals that of an instance that applied it first, from
// its first sample at full gain, whichever door it came by.
TEST (StateRender, AFreshInstanceRendersTheStateFromItsFirstBlock)
{
    const struct { const char* what; bool preparedFirst, hostsBlock; int callSize; } cases[] = {
        { "prepared, the host's block, blocks of 8192", true, true, 8192 },
        { "prepared, a preset, blocks of 512", true, false, 512 },
        { "the host's block before the preparation", false, true, 1024 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DrivenClock clock;
        QvtesselAudioProcessor p;
        p.getFadeOutWait().setClock (clock);
        if (c.preparedFirst)
            p.prepareToPlay (rate, c.callSize);

        const auto next = echoes (p, "Next", 0.7);
        handOver (p, *next, c.hostsBlock);
        EXPECT_EQ (p.presetName.toString(), "Next") << "not applied when the door returned";
        EXPECT_FALSE (p.isStatePending());

        if (! c.preparedFirst)
            p.prepareToPlay (rate, c.callSize);
        const auto out = render (p, (int) rate, c.callSize);
        const auto reference = renderAppliedFirst (*next, (int) rate, c.callSize);
        EXPECT_NE (out.getSample (0, 10), 0.0f);
        EXPECT_EQ (largestDifference (out, reference), 0.0f);
    }
}

// An audio editor prepares the instance again before each render: the second render, after another state,
// starts at full gain in that state, with nothing left of the first render's ringing echoes.
TEST (StateRender, ARenderAfterAPreparationStartsAfreshInTheNewState)
{
    DrivenClock clock;
    QvtesselAudioProcessor p;
    p.getFadeOutWait().setClock (clock);
    p.prepareToPlay (rate, 8192);
    ASSERT_TRUE (p.setPendingState (echoes (p, "First", 0.9)).wasOk());
    render (p, (int) rate, 8192);

    clock.now += 5.0;   // well within the bound of a host that just played
    p.prepareToPlay (rate, 8192);
    handOver (p, *echoes (p, "Second", 0.3), true);
    EXPECT_EQ (p.presetName.toString(), "Second");

    juce::AudioBuffer<float> silence (3, 8192);
    silence.clear();
    runBlocks (p, silence, 8192);
    EXPECT_EQ (silence.getMagnitude (0, 8192), 0.0f) << "echoes of the first render";
    EXPECT_EQ (p.getOutputRamp().getCurrentValue(), 1.0f);
    EXPECT_FALSE (p.getOutputRamp().isSmoothing());
}

// A host that stopped for longer than its bound has the state applied at the door; its blocks start from
// silence and fade in, as after any stop. One that paused for less is still taken to be playing.
TEST (StateRender, AHostStoppedLongerThanItsBoundHasTheStateAppliedAtTheDoor)
{
    for (const bool longerThanTheBound : { true, false })
    {
        SCOPED_TRACE (longerThanTheBound ? "stopped longer than the bound" : "paused within the bound");
        StateRoad road;
        auto& p = road.p;
        road.clock.now += p.getFadeOutWait().getBoundMs() + (longerThanTheBound ? 1.0 : -1.0);

        p.setPendingState (road.state ("Next", 0.25f));
        EXPECT_EQ (p.presetName.toString() == "Next", longerThanTheBound);
        if (longerThanTheBound)
        {
            road.expectFade (road.run (4), true);
        }
        else
        {
            road.expectFade (road.run (4), false);
            road.fire (QvtesselAudioProcessor::applyStateTimer);
            EXPECT_EQ (p.presetName.toString(), "Next");
        }
    }
}

// Offline, a state handed over during the render fades the output out over 30 ms of audio, is applied as
// soon as it is silent and fades back in over 30 ms: no silent block between, whatever the block size. The
// render here runs on the message thread, which applies the state itself.
TEST (StateRender, OfflineTheOutputFadesOutAndStraightBackIn)
{
    for (const int block : { 480, 8192 })
    {
        SCOPED_TRACE (block);
        StateRoad road (rate, block);
        auto& p = road.p;
        p.setNonRealtime (true);
        p.setPendingState (road.state ("Next", 0.25f));
        EXPECT_NE (p.presetName.toString(), "Next") << "the host is playing: the state waits for the fade-out";

        const auto out = road.call (4 * road.steps, block);
        EXPECT_EQ (p.presetName.toString(), "Next");
        road.expectFade ({ out.begin(), out.begin() + road.steps }, false);
        road.expectFade ({ out.begin() + road.steps, out.end() }, true);
        EXPECT_FALSE (p.isStatePending());
    }
}

// Two states handed over during one offline fade-out: the newer is applied once, and the output fades
// straight back in.
TEST (StateRender, OfflineTwoDoorsInOneFadeOutApplyTheNewer)
{
    StateRoad road (rate, 8192);
    auto& p = road.p;
    p.setNonRealtime (true);
    p.setPendingState (road.state ("First", 0.25f));
    auto out = road.call (road.steps / 2, 8192);
    p.setPendingState (road.state ("Second", 0.5f));
    const auto rest = road.call (4 * road.steps, 8192);
    out.insert (out.end(), rest.begin(), rest.end());

    EXPECT_EQ (p.presetName.toString(), "Second");
    road.expectFade ({ out.begin(), out.begin() + road.steps }, false);
    road.expectFade ({ out.begin() + road.steps, out.end() }, true);
}

// A host that switches back to real time while a state waits gets the road of a host playing in real
// time: the output stays silent until the fade-in that the message thread posts 50 ms after the application.
TEST (StateRender, BackToRealTimeWhileAStateWaitsTakesTheRealTimeRoad)
{
    StateRoad road;
    auto& p = road.p;
    p.setNonRealtime (true);
    p.setPendingState (road.state ("Next", 0.25f));
    auto out = road.run (1);
    p.setNonRealtime (false);
    const auto rest = road.run (3);
    out.insert (out.end(), rest.begin(), rest.end());
    road.expectFade (out, false);
    EXPECT_NE (p.presetName.toString(), "Next");

    road.fire (QvtesselAudioProcessor::applyStateTimer);
    EXPECT_EQ (p.presetName.toString(), "Next");
    road.expectSilent (road.run (3), "between the application and the fade-in");
    road.fire (QvtesselAudioProcessor::fadeInTimer);
    road.expectFade (road.run (4), true);
}

// A state equal to what the plug-in holds changes nothing: no fade, no clear, nothing pending; so does one
// whose values snap to the ones held, or whose master section the master lock keeps.
TEST (StateRender, AStateThePluginHoldsChangesNothing)
{
    enum Variant { itsOwn, offTheSteps, lockedMaster };
    for (const auto variant : { itsOwn, offTheSteps, lockedMaster })
    {
        SCOPED_TRACE (variant);
        DrivenClock clock;
        QvtesselAudioProcessor p, twin;
        for (auto* q : { &p, &twin })
        {
            q->getFadeOutWait().setClock (clock);
            q->applyStateXml (echoes (*q, "Held", 0.6).get());
            q->prepareToPlay (rate, 512);
            render (*q, (int) rate / 2, 512);
        }

        auto same = std::make_unique<juce::XmlElement> (p.createStateXml());
        if (variant == offTheSteps)
            same->setAttribute ("simpl_timerng", p.getParameterByIndex (p.getParameterIds().indexOf ("simpl_timerng")) + 0.2);
        if (variant == lockedMaster)
        {
            p.getUiState().setProperty ("masterlock", 1, nullptr);
            p.timerCallback (QvtesselAudioProcessor::hostRestoreWindowTimer);
            same->setAttribute ("master_mix", 0.1);
            same->setAttribute ("masterlock", 0);
        }

        const auto block = blockOf (*same);
        p.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_FALSE (p.isStatePending());
        EXPECT_FALSE (p.juce::MultiTimer::isTimerRunning (QvtesselAudioProcessor::applyStateTimer));
        EXPECT_EQ (largestDifference (render (p, (int) rate / 2, 512), render (twin, (int) rate / 2, 512)), 0.0f);
    }
}

// While a state is on its way, the same state handed over again goes the road as ever: a bypass the host
// switched since the first door takes the state's value again before the door returns.
TEST (StateRender, TheSameStateAgainWhileItWaitsSetsTheBypassAgain)
{
    StateRoad road;
    auto& p = road.p;
    const int bypass = p.getParameterIds().indexOf ("master_byp");
    const auto block = blockOf (*road.state ("Next", 0.25f));
    p.setStateInformation (block.getData(), (int) block.getSize());
    ASSERT_TRUE (p.isStatePending());

    setNormalised (p, bypass, 0.0f);
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (p.getParameterByIndex (bypass), 1.0f);
    EXPECT_TRUE (p.isStatePending());
}

// A host not playing hands a state over on the message thread and starts playing while it is applied at the
// door: the block that ran meanwhile began the fade-out, and the next goes on from where it ended, rising to
// full level with no step, whether the host was never heard since its preparation or stopped a while ago.
// The state changes only the spare parameter, so the gain is the output over that of a twin given none.
TEST (StateRender, ABlockDuringAnApplicationAtTheDoorGoesOnFromWhereItEnded)
{
    const int spare = QvtesselAudioProcessor().getParameterIds().indexOf ("delaymix");
    for (const bool playedBefore : { false, true })
    {
        SCOPED_TRACE (playedBefore ? "the host stopped past its bound" : "nothing heard since the preparation");
        DrivenClock clock;
        QvtesselAudioProcessor p, twin;
        std::vector<float> out, twinOut;
        const auto play = [] (QvtesselAudioProcessor& q, std::vector<float>& o, int blocks)
        {
            auto b = constantBuffer (3, 480 * blocks, 0.5f);
            runBlocks (q, b, 480);
            o.insert (o.end(), b.getReadPointer (0), b.getReadPointer (0) + b.getNumSamples());
        };
        for (auto* q : { &p, &twin })
        {
            q->getFadeOutWait().setClock (clock);
            q->prepareToPlay (rate, 480);
            if (playedBefore)
            {
                std::vector<float> before;
                play (*q, before, 10);
            }
        }
        if (playedBefore)
            clock.now += p.getFadeOutWait().getBoundMs() + 1.0;

        auto next = std::make_unique<juce::XmlElement> (p.createStateXml());
        next->setAttribute ("presetName", "Next");
        next->setAttribute ("delaymix", 0.9);
        HoldOnAnnouncement hold;
        hold.parameterIndex = spare;
        hold.holder = std::this_thread::get_id();
        hold.whileHeld = [&] { play (p, out, 1); };
        p.addListener (&hold);
        ASSERT_TRUE (p.setPendingState (std::move (next)).wasOk());
        p.removeListener (&hold);
        ASSERT_TRUE (hold.held.load());
        EXPECT_EQ (p.presetName.toString(), "Next");

        play (p, out, 5);
        play (twin, twinOut, 6);
        ASSERT_EQ (out.size(), twinOut.size());
        std::vector<float> gain;
        for (size_t i = 0; i < out.size(); ++i)
            gain.push_back (out[i] / twinOut[i]);   // the twin's output is far from zero
        EXPECT_LT (gain[479], 0.8f) << "the block during the application did not begin the fade-out";
        size_t steepest = 1;
        for (size_t i = 1; i < gain.size(); ++i)
            if (std::abs (gain[i] - gain[i - 1]) > std::abs (gain[steepest] - gain[steepest - 1]))
                steepest = i;
        const float fadeStep = 1.0f / (float) std::floor ((double) 0.03f * rate);
        EXPECT_LE (std::abs (gain[steepest] - gain[steepest - 1]), fadeStep + 1.0e-4f) << "a step at sample " << steepest;
        EXPECT_NEAR (gain.back(), 1.0f, 1.0e-5f);
    }
}

// A message thread that does not come within the road's bound leaves the output silent no longer: offline,
// the render's wait ends at the bound and the output fades straight back in; in real time it fades back in
// 0.5 s after it faded out. The state held plays on while the new one waits; when the message thread
// comes, the state goes the usual road: fade-out, application, fade-in.
TEST (StateRenderThread, AMessageThreadThatDoesNotComeLeavesTheOutputSilentNoLongerThanTheBound)
{
    for (const bool offline : { true, false })
    {
        SCOPED_TRACE (offline ? "offline" : "real time");
        StateRoad road;
        auto& p = road.p;
        p.setNonRealtime (offline);
        p.setPendingState (road.state ("Next", 0.25f));

        // Offline the render waits on a host's thread of its own, while the message thread runs nothing.
        const int bound = (int) (rate * FadeOutWait::limitMs / 1000.0);
        std::vector<float> out;
        std::thread host ([&] { out = road.run (offline ? 8 : (road.steps + bound) / road.block + 8); });
        host.join();

        EXPECT_TRUE (p.isStatePending());
        EXPECT_NE (p.presetName.toString(), "Next");
        road.expectFade ({ out.begin(), out.begin() + road.steps }, false);
        const auto back = std::find_if (out.begin() + road.steps, out.end(), [] (float x) { return x != 0.0f; });
        const auto silent = (int) (back - out.begin()) - road.steps;
        if (offline)
            EXPECT_EQ (silent, 0) << "samples silent between the fades";
        else
            EXPECT_NEAR (silent, bound, road.block) << "samples silent between the fades: 0.5 s and at most a block";
        road.expectFade ({ back, out.end() }, true);

        // The message thread comes: the usual road. Offline the render, here on the message thread, has
        // the state applied once the output has faded out, and fades straight back in.
        road.fire (QvtesselAudioProcessor::applyStateTimer);
        EXPECT_NE (p.presetName.toString(), "Next") << "applied while the output played";
        out = road.run (4);
        road.expectFade ({ out.begin(), out.begin() + road.steps }, false);
        if (offline)
        {
            road.expectFade ({ out.begin() + road.steps, out.end() }, true);
        }
        else
        {
            road.expectSilent ({ out.begin() + road.steps, out.end() }, "faded out");
            road.fire (QvtesselAudioProcessor::applyStateTimer);
            road.fire (QvtesselAudioProcessor::fadeInTimer);
            road.expectFade (road.run (4), true);
        }
        EXPECT_EQ (p.presetName.toString(), "Next");
        EXPECT_FALSE (p.isStatePending());
    }
}

// A host whose blocks are longer than the road's bound, whose message thread comes between two of them, has
// its state applied: the silence of one such block is not given up before the message thread could claim it.
TEST (StateRender, BlocksLongerThanTheBoundStillHaveTheStateApplied)
{
    const int longBlock = 32768;   // 683 ms at 48 kHz
    StateRoad road (rate, longBlock);
    auto& p = road.p;
    p.setPendingState (road.state ("Next", 0.25f));
    road.expectFade (road.run (1), false);

    road.fire (QvtesselAudioProcessor::applyStateTimer);
    EXPECT_EQ (p.presetName.toString(), "Next");
    road.fire (QvtesselAudioProcessor::fadeInTimer);
    road.expectFade (road.run (1), true);
    EXPECT_FALSE (p.isStatePending());
}

namespace
{
    /** A bypassed processor that has played a block on a clock that stands still, so that it counts as
        playing however long the test takes. */
    struct PlayingProcessor
    {
        PlayingProcessor()
        {
            p.getFadeOutWait().setClock (clock);
            p.prepareToPlay (rate, 8192);
            setNormalised (p, p.getParameterIds().indexOf ("master_byp"), 1.0f);
            auto b = constantBuffer (3, 8192, 0.5f);
            runBlocks (p, b, 8192);
        }
        DrivenClock clock;
        QvtesselAudioProcessor p;
    };
}

// Offline, a render on a thread of its own waits for the message thread to apply the state: the output
// fades out and straight back in.
TEST (StateRenderThread, AnOfflineRenderOnItsOwnThreadWaitsForTheApplication)
{
    PlayingProcessor playing;
    auto& p = playing.p;
    p.setNonRealtime (true);
    auto next = std::make_unique<juce::XmlElement> (p.createStateXml());
    next->setAttribute ("presetName", "Next");
    p.setPendingState (std::move (next));

    auto b = constantBuffer (3, 8192, 0.5f);
    std::atomic<bool> done { false };
    std::thread renderer ([&] { runBlocks (p, b, 8192); done = true; });
    EXPECT_TRUE (pumpUntil ([&] { return done.load(); }));
    renderer.join();

    const int steps = (int) std::floor ((double) 0.03f * rate);
    EXPECT_EQ (b.getSample (0, steps - 1), 0.0f);
    EXPECT_NEAR (b.getSample (0, steps), 0.5f / (float) steps, 1.0e-6f) << "not faded straight back in";
    EXPECT_EQ (b.getSample (0, 8191), 0.5f);
}

// A door on a host's thread, the host not playing, returns once the message thread has applied the state.
TEST (StateRenderThread, ADoorOnAHostThreadReturnsWithTheStateApplied)
{
    QvtesselAudioProcessor p;
    p.prepareToPlay (rate, 512);
    const auto block = blockOf (*echoes (p, "Next", 0.7));
    std::atomic<bool> done { false }, pendingAtReturn { true };
    std::atomic<float> feedbackAtReturn { 0.0f };
    std::thread host ([&]
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
        pendingAtReturn = p.isStatePending();
        feedbackAtReturn = p.getParameterByIndex (ParamIndex::delayFeedback);
        done = true;
    });
    EXPECT_TRUE (pumpUntil ([&] { return done.load(); }));
    host.join();
    EXPECT_FALSE (pendingAtReturn.load());
    EXPECT_NEAR (feedbackAtReturn.load(), 0.7f, 1.0e-6f);
}

// A door on a host's thread whose message thread never comes waits out its bound, then the host's render plays
// on in the state held, at full level, while the state waits; the message thread applies it once it runs.
TEST (StateRenderThread, ADoorWhoseMessageThreadNeverComesLeavesTheRenderInTheStateHeld)
{
    for (const bool offline : { true, false })
    {
        SCOPED_TRACE (offline ? "offline" : "real time");
        QvtesselAudioProcessor p, twin;
        for (auto* q : { &p, &twin })
        {
            q->prepareToPlay (rate, 8192);
            q->setNonRealtime (offline);
        }
        const auto block = blockOf (*echoes (p, "Next", 0.7));
        auto b = tone (4 * 8192);
        std::thread host ([&]
        {
            p.setStateInformation (block.getData(), (int) block.getSize());
            runBlocks (p, b, 8192);
        });
        host.join();   // the message thread waits here, running nothing

        EXPECT_TRUE (p.isStatePending());
        auto held = tone (4 * 8192);
        runBlocks (twin, held, 8192);
        EXPECT_EQ (largestDifference (b, held), 0.0f) << "not the state held at full level";
        waitForState (p);
        EXPECT_NEAR (p.getParameterByIndex (ParamIndex::delayFeedback), 0.7f, 1.0e-6f);
    }
}

// A door whose wait ran out leaves the held state playing after it; the host stops, then the message thread
// comes and applies the state at once: the blocks after the stop start from silence and fade in, as after any
// stop, though blocks had sounded after the state's door.
TEST (StateRenderThread, AStateAppliedAtOnceAfterItsDoorGaveUpFadesInFromSilence)
{
    StateRoad road;
    auto& p = road.p;
    road.clock.now += p.getFadeOutWait().getBoundMs() + 1.0;
    auto next = road.state ("Next", 0.25f);
    std::thread host ([&] { p.setPendingState (std::move (next)); });
    host.join();   // the message thread waits here, running nothing
    ASSERT_TRUE (p.isStatePending());

    const auto held = road.run (4);
    EXPECT_EQ (*std::min_element (held.begin(), held.end()), 0.5f) << "the held state did not play on at full level";
    road.clock.now += p.getFadeOutWait().getBoundMs() + 1.0;
    road.fire (QvtesselAudioProcessor::applyStateTimer);
    EXPECT_EQ (p.presetName.toString(), "Next");
    road.expectFade (road.run (4), true);
}

// A state handed over while an offline render on its own thread waits for an earlier one, or while that one
// is being applied: the render waits for the newer in turn, never for its bound, and goes on with the newer
// state's fade-in: nothing silent but the one fade-out and the one fade-in.
TEST (StateRenderThread, AStateHandedOverWhileAnOfflineRenderWaitsIsWaitedForInTurn)
{
    for (const bool duringTheApplication : { false, true })
    {
        SCOPED_TRACE (duringTheApplication ? "while the first is being applied" : "while the render waits");
        StateRoad road (rate, 8192);
        auto& p = road.p;
        p.setNonRealtime (true);
        auto second = road.state ("Second", 0.5f);
        const auto handSecond = [&]
        {
            // From a host's thread of its own; the host plays, so the door does not wait.
            std::thread door ([&] { p.setPendingState (std::move (second)); });
            door.join();
        };

        HoldOnAnnouncement hold;
        hold.parameterIndex = ParamIndex::delayFeedback;
        hold.holder = std::this_thread::get_id();
        hold.whileHeld = handSecond;
        if (duringTheApplication)
            p.addListener (&hold);

        p.setPendingState (road.state ("First", 0.25f));
        std::vector<float> out;
        std::atomic<bool> done { false };
        double longestCallMs = 0.0;
        std::thread renderer ([&]
        {
            for (int call = 0; call < 12; ++call)
            {
                const auto started = juce::Time::getMillisecondCounterHiRes();
                const auto o = road.call (8192, 8192);
                longestCallMs = juce::jmax (longestCallMs, juce::Time::getMillisecondCounterHiRes() - started);
                out.insert (out.end(), o.begin(), o.end());
            }
            done = true;
        });

        // The render has faded the output out for the first state and waits for the message thread.
        EXPECT_TRUE (waitUntil ([&] { return p.getOutputSilence().isFadedOutAfter (1); }));
        if (! duringTheApplication)
            handSecond();
        EXPECT_TRUE (pumpUntil ([&] { return done.load(); }));
        renderer.join();
        p.removeListener (&hold);
        std::printf ("[ figures  ] longest call %.1f ms\n", longestCallMs);

        EXPECT_EQ (hold.held.load(), duringTheApplication);
        EXPECT_EQ (p.presetName.toString(), "Second");
        road.expectFade ({ out.begin(), out.begin() + road.steps }, false);
        road.expectFade ({ out.begin() + road.steps, out.end() }, true);
    }
}
