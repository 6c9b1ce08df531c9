// A render right after a state load (an audio editor applying the effect, a bounce, a freeze) renders that
// state from its first block: the door gives the parameters their values, and the blocks switch the sound,
// at full gain where nothing was heard since the preparation, else at the silence of their fade, offline
// and in real time alike, with no wait for anything.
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
    const struct { const char* what; bool preparedFirst, hostsBlock, offline; int callSize; } cases[] = {
        { "prepared, the host's block, blocks of 8192", true, true, false, 8192 },
        { "prepared, a preset, blocks of 512", true, false, false, 512 },
        { "prepared, the host's block, offline", true, true, true, 8192 },
        { "the host's block before the preparation", false, true, false, 1024 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QvtesselAudioProcessor p;
        p.setNonRealtime (c.offline);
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

// An audio editor that keeps its instance prepares it again before each render and plays it from the
// start of its timeline: the stream before is gone. The second render, with the same settings or others,
// handed over before the preparation (as Audacity does), after it or not at all, is that of a fresh
// instance given the same state: nothing of the first render's ringing echoes, no fade, every glide at
// its value from the first sample.
TEST (StateRender, AnAudioEditorsNextRenderIsThatOfAFreshInstance)
{
    enum class Second { sameSettings, otherSettings, noStateAgain };
    enum class Order { beforePreparation, afterPreparation };
    const struct { Second second; Order order; const char* what; } cases[] = {
        { Second::sameSettings, Order::beforePreparation, "the same settings, before the preparation" },
        { Second::otherSettings, Order::beforePreparation, "other settings, before the preparation" },
        { Second::otherSettings, Order::afterPreparation, "other settings, after the preparation" },
        { Second::noStateAgain, Order::afterPreparation, "no state handed over again" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Glides everywhere a state can start one: the delay's filters and times, the equaliser, the amp.
        QvtesselAudioProcessor p;
        const auto settings = [&p] (const char* name, double feedback, double highPass)
        {
            auto e = echoes (p, name, feedback);
            e->setAttribute ("simpl_hp", highPass);
            e->setAttribute ("eq_onoff", 1.0);
            e->setAttribute ("eq_low_gain", 0.8);
            e->setAttribute ("amp_vol", 0.3);
            return e;
        };
        Timeline timeline;
        p.prepareToPlay (rate, 8192);
        const auto first = settings ("First", 0.9, 0.4);
        handOver (p, *first, true);
        auto firstRender = tone ((int) rate);
        runBlocks (p, firstRender, 8192, timeline);
        ASSERT_GT (firstRender.getMagnitude (0, 8192, 8192), 0.1f);

        const auto second = c.second == Second::otherSettings ? settings ("Second", 0.3, 0.6) : settings ("First", 0.9, 0.4);
        if (c.order == Order::beforePreparation && c.second != Second::noStateAgain)
            handOver (p, *second, true);
        p.prepareToPlay (rate, 8192);
        if (c.order == Order::afterPreparation && c.second != Second::noStateAgain)
            handOver (p, *second, true);

        timeline.position = 0;
        auto out = tone ((int) rate);
        runBlocks (p, out, 8192, timeline);

        QvtesselAudioProcessor fresh;
        Timeline freshTimeline;
        fresh.prepareToPlay (rate, 8192);
        handOver (fresh, c.second == Second::noStateAgain ? *first : *second, true);
        auto reference = tone ((int) rate);
        runBlocks (fresh, reference, 8192, freshTimeline);

        EXPECT_EQ (largestDifference (out, reference), 0.0f);
        EXPECT_EQ (p.getOutputRamp().getCurrentValue(), 1.0f);
        EXPECT_FALSE (p.getOutputRamp().isSmoothing());
    }
}

// The same with a silent selection: the second render is silent, not the first render's echoes.
TEST (StateRender, AnAudioEditorsNextRenderOfSilenceIsSilent)
{
    QvtesselAudioProcessor p;
    Timeline timeline;
    p.prepareToPlay (rate, 8192);
    ASSERT_TRUE (p.setPendingState (echoes (p, "First", 0.9)).wasOk());
    auto first = tone ((int) rate);
    runBlocks (p, first, 8192, timeline);

    p.prepareToPlay (rate, 8192);
    timeline.position = 0;
    juce::AudioBuffer<float> silence (3, 8192 * 4);
    silence.clear();
    runBlocks (p, silence, 8192, timeline);
    EXPECT_EQ (silence.getMagnitude (0, silence.getNumSamples()), 0.0f) << "echoes of the first render";
}

// Offline or in real time, in blocks shorter or longer than the fade, a state handed over during a render
// (here a host that stopped for a while, its blocks resuming) fades out what the output held over 30 ms of
// audio, switches at silence and fades straight back in: the same samples either way, and the sound
// switched without a single timer job or the message thread.
TEST (StateRender, OfflineAndRealTimeTakeTheSameRoad)
{
    for (const int block : { 480, 8192 })
    {
        std::vector<float> heard[2];
        for (const bool offline : { false, true })
        {
            SCOPED_TRACE (testing::Message() << (offline ? "offline" : "real time") << ", blocks of " << block);
            StateRoad road (rate, block);
            auto& p = road.p;
            p.setNonRealtime (offline);
            p.setPendingState (road.state ("Next", 0.25f));

            std::thread host ([&] { heard[offline] = road.call (4 * road.steps, block); });
            host.join();   // the message thread runs nothing meanwhile
            road.expectSwitch (heard[offline]);
            EXPECT_FALSE (p.isSoundAhead());
        }
        EXPECT_EQ (heard[0], heard[1]);
    }
}

// Two states handed over during one offline fade-out: the newer is switched to, once, and the output fades
// straight back in.
TEST (StateRender, OfflineTwoDoorsInOneFadeOutSwitchToTheNewer)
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
    road.expectSwitch (out);
    EXPECT_EQ (p.getParameterByIndex (ParamIndex::delayFeedback), p.heldValue (ParamIndex::delayFeedback, 0.5f));
    EXPECT_EQ (road.engineFeedback(), p.getParameterByIndex (ParamIndex::delayFeedback));
}

// A state equal to what the plug-in holds changes nothing: no fade, no clear, nothing pending; so does one
// whose values snap to the ones held, or whose master section the master lock keeps.
TEST (StateRender, AStateThePluginHoldsChangesNothing)
{
    enum Variant { itsOwn, offTheSteps, lockedMaster };
    for (const auto variant : { itsOwn, offTheSteps, lockedMaster })
    {
        SCOPED_TRACE (variant);
        QvtesselAudioProcessor p, twin;
        for (auto* q : { &p, &twin })
        {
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
        EXPECT_FALSE (p.isSoundAhead());
        EXPECT_EQ (largestDifference (render (p, (int) rate / 2, 512), render (twin, (int) rate / 2, 512)), 0.0f);
    }
}

// A bypass the host switched after a state's door is the host's: the same state handed over again sets it
// back to the state's value before the door returns, and the sound follows with that state's switch.
TEST (StateRender, TheSameStateAgainSetsTheBypassTheHostSwitchedBack)
{
    StateRoad road;
    auto& p = road.p;
    const int bypass = p.getParameterIds().indexOf ("master_byp");
    const auto block = blockOf (*road.state ("Next", 0.25f));
    p.setStateInformation (block.getData(), (int) block.getSize());
    ASSERT_TRUE (p.isSoundAhead());

    setNormalised (p, bypass, 0.0f);
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (p.getParameterByIndex (bypass), 1.0f);
    road.expectSwitch (road.run (8));
    EXPECT_TRUE (p.isBypassed());
}

// A block that runs while a door stores its values (a host playing while its other thread loads) keeps the
// sound the output had, at the gain it had; the fade-out follows the door, and the state is switched to at
// its silence, with no step anywhere, whether the block was the first since the preparation or not. The
// state changes only the spare parameter, so the gain is the output over that of a twin given none.
TEST (StateRender, ABlockDuringADoorKeepsTheSoundTheOutputHad)
{
    const int spare = QvtesselAudioProcessor().getParameterIds().indexOf ("delaymix");
    for (const bool playedBefore : { false, true })
    {
        SCOPED_TRACE (playedBefore ? "the host played before" : "nothing heard since the preparation");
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
            q->prepareToPlay (rate, 480);
            if (playedBefore)
            {
                std::vector<float> before;
                play (*q, before, 10);
            }
        }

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
        EXPECT_TRUE (p.isSoundAhead());

        play (p, out, 6);
        play (twin, twinOut, 7);
        ASSERT_EQ (out.size(), twinOut.size());
        std::vector<float> gain;
        for (size_t i = 0; i < out.size(); ++i)
            gain.push_back (out[i] / twinOut[i]);   // the twin's output is far from zero
        for (size_t i = 0; i < 480; ++i)
            ASSERT_EQ (gain[i], 1.0f) << "the block during the door did not keep the sound, at " << i;
        size_t steepest = 1;
        for (size_t i = 1; i < gain.size(); ++i)
            if (std::abs (gain[i] - gain[i - 1]) > std::abs (gain[steepest] - gain[steepest - 1]))
                steepest = i;
        const float fadeStep = 1.0f / (float) std::floor ((double) 0.03f * rate);
        EXPECT_LE (std::abs (gain[steepest] - gain[steepest - 1]), fadeStep + 1.0e-4f) << "a step at sample " << steepest;
        EXPECT_EQ (*std::min_element (gain.begin(), gain.end()), 0.0f) << "no switch at silence";
    }
}

// A door on a host's thread while the message thread runs nothing: every parameter reads the state's value
// and the state is read back as it was set when the door returns; the render on the host's thread switches
// the sound without the message thread (a fresh instance: at once, equal to one that applied it first);
// the rest (the name shown) waits for the message thread, which applies it once it comes.
TEST (StateRenderThread, ADoorOnAHostThreadNeedsNoMessageThreadForTheSound)
{
    QvtesselAudioProcessor p;
    p.prepareToPlay (rate, 512);
    const auto next = echoes (p, "Next", 0.7);
    const auto block = blockOf (*next);
    auto out = tone ((int) rate / 2);
    std::vector<float> valuesAtReturn;
    std::unique_ptr<juce::XmlElement> readAtReturn;
    std::thread host ([&]
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
        for (int i = 0; i < ParamIndex::count; ++i)
            valuesAtReturn.push_back (p.getParameterByIndex (i));
        readAtReturn = elementOf (stateOf (p));
        runBlocks (p, out, 512);
    });
    host.join();   // the message thread runs nothing meanwhile

    QvtesselAudioProcessor reference;
    reference.applyStateXml (next.get());
    for (int i = 0; i < ParamIndex::count; ++i)
        EXPECT_EQ (valuesAtReturn[(size_t) i], reference.getParameterByIndex (i)) << p.getParameterIds()[i];
    ASSERT_NE (readAtReturn, nullptr);
    EXPECT_EQ (readAtReturn->getStringAttribute ("presetName"), "Next");
    EXPECT_TRUE (p.isStatePending()) << "the rest waits for the message thread";
    EXPECT_NE (p.presetName.toString(), "Next");

    reference.prepareToPlay (rate, 512);
    auto expected = tone ((int) rate / 2);
    runBlocks (reference, expected, 512);
    out.setSize (2, out.getNumSamples(), true);
    expected.setSize (2, expected.getNumSamples(), true);
    EXPECT_EQ (largestDifference (out, expected), 0.0f);

    waitForState (p);
    EXPECT_EQ (p.presetName.toString(), "Next");
}

// Doors on two host threads while a render runs on a third, offline or in real time: nothing waits, the
// blocks settle on the newest state, and the rest shown is the newest's once the message thread comes.
TEST (StateRenderThread, ConcurrentDoorsDuringARenderSettleOnTheNewest)
{
    for (const bool offline : { true, false })
    {
        SCOPED_TRACE (offline ? "offline" : "real time");
        StateRoad road (rate, 512);
        auto& p = road.p;
        p.setNonRealtime (offline);
        const juce::MemoryBlock states[2] = { blockOf (*road.state ("Even", 0.25f)), blockOf (*road.state ("Odd", 0.75f)) };

        std::atomic<bool> stop { false };
        std::thread renderer ([&] { while (! stop.load()) road.run (1); });
        std::thread doors[2];
        for (int d = 0; d < 2; ++d)
            doors[d] = std::thread ([&p, &states, d]
            {
                for (int i = 0; i < 50; ++i)
                    p.setStateInformation (states[d].getData(), (int) states[d].getSize());
            });
        for (auto& d : doors)
            d.join();
        const auto last = p.getParameterByIndex (ParamIndex::delayFeedback);
        const bool even = last == p.heldValue (ParamIndex::delayFeedback, 0.25f);
        const auto* newest = even ? &states[0] : &states[1];
        p.setStateInformation (newest->getData(), (int) newest->getSize());   // changes nothing: held already
        EXPECT_TRUE (waitUntil ([&] { return ! p.isSoundAhead(); }));
        stop = true;
        renderer.join();

        EXPECT_EQ (road.engineFeedback(), last);
        EXPECT_EQ (road.run (8).back(), 0.5f);
        waitForState (p);
        EXPECT_EQ (p.presetName.toString(), even ? "Even" : "Odd");
    }
}
