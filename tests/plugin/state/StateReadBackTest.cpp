// A host that reads the state back right after setting it gets the state it set: from the door on, while
// the state waits for the blocks to fade the output out, while it is applied and after its fade-in, whatever
// the host's cadence. The parameters themselves, as the host reads them one by one, follow the application.
#include "StateRoadFixture.h"

using namespace qvtest;

namespace
{
    constexpr auto applyJob = QvtesselAudioProcessor::applyStateTimer;
    constexpr auto fadeInJob = QvtesselAudioProcessor::fadeInTimer;

    /** How a host calls before and after the door: bursts of perBurst calls of callSize samples, one burst
        every perBurst × callSize samples, for playedMs (none: it never called); on after the door, or not. */
    struct Host
    {
        const char* what;
        int callSize, perBurst;
        double playedMs;
        bool playsOn;
    };

    /** A processor prepared at 48 kHz on a driven clock, played as a host plays it; its application and
        fade-in jobs fired as the message thread fires them. */
    struct HostedProcessor
    {
        explicit HostedProcessor (const Host& h) : host (h), periodMs (1000.0 * h.perBurst * h.callSize / 48000.0)
        {
            p.getFadeOutWait().setClock (clock);
            p.prepareToPlay (48000.0, host.callSize);
            clock.now = 1000.0;
            nextBurstMs = clock.now;
            if (host.playedMs > 0.0)
                playUntil (clock.now + host.playedMs);
        }

        /** The host's bursts due before untilMs; the clock ends at untilMs. */
        void playUntil (double untilMs)
        {
            for (; nextBurstMs < untilMs; nextBurstMs += periodMs)
            {
                clock.now = nextBurstMs;
                auto b = constantBuffer (3, host.perBurst * host.callSize, 0.5f);
                runBlocks (p, b, host.callSize);
            }
            clock.now = untilMs;
        }

        /** Moves the clock to atMs, the host playing on if it does, and fires job if it runs. */
        void fireAt (double atMs, QvtesselAudioProcessor::TimerJob job)
        {
            if (host.playsOn)
                playUntil (atMs);
            clock.now = atMs;
            fireIfRunning (p, job);
        }

        const Host& host;
        const double periodMs;
        double nextBurstMs = 0.0;
        DrivenClock clock;
        QvtesselAudioProcessor p;
    };
}

// The state read back at once, at every look of the application job while the state waits, once it has
// been applied and after its fade-in is the state set: its parameters, preset name, order text, tables,
// shape and options. Meanwhile a parameter read one by one keeps its old value until the application.
TEST (StateReadBack, AHostReadsBackTheStateItSetWhateverItsCadence)
{
    const Host hosts[] = {
        { "a host that never called", 512, 1, 0.0, false },
        { "a host that ran 5 quick blocks and stopped", 512, 5, 10.0, false },
        { "a host calling once per block of 512", 512, 1, 1500.0, true },
        { "a host calling in bursts of 16 x 256", 256, 16, 1500.0, true },
    };
    const auto set = scatteredState (0.3f, "Set", "TB:3 1 2 4 6 5");
    const auto setText = HostStateBlock::toText (*elementOf (set));
    const int feedback = ParamIndex::delayFeedback;

    for (const auto& host : hosts)
    {
        SCOPED_TRACE (host.what);
        HostedProcessor h (host);
        auto& p = h.p;
        const float feedbackBefore = p.getParameterByIndex (feedback);
        ASSERT_NE (p.createStateText(), setText);

        const double door = h.clock.now + 1.0;
        h.clock.now = door;
        p.setStateInformation (set.getData(), (int) set.getSize());
        EXPECT_EQ (p.createStateText(), setText) << "at once";
        EXPECT_EQ (HostStateBlock::toText (*elementOf (stateOf (p))), setText) << "the host's block at once";

        for (double t = door + 30.0; p.presetName.toString() != "Set" && t < door + 1000.0; t += QvtesselAudioProcessor::fadeOutCheckMs)
        {
            EXPECT_EQ (p.getParameterByIndex (feedback), feedbackBefore) << "a parameter read before the application";
            h.fireAt (t, applyJob);
            EXPECT_EQ (p.createStateText(), setText) << "at the look " << t - door << " ms after the door";
        }
        ASSERT_EQ (p.presetName.toString(), "Set") << "never applied";
        EXPECT_NE (p.getParameterByIndex (feedback), feedbackBefore);

        h.fireAt (h.clock.now + 50.0, fadeInJob);
        EXPECT_FALSE (p.isStatePending());
        EXPECT_EQ (p.createStateText(), setText) << "after the fade-in";
    }
}

// Of two states handed over, the newer is read back, also when it comes while the older is being applied;
// a state refused between them changes nothing of what is read back.
TEST (StateReadBack, TheNewestStateHandedOverIsReadBack)
{
    const auto first = scatteredState (0.2f, "First", "TB:2 1 3 4 5 6");
    const auto second = scatteredState (0.7f, "Second", "TB:6 5 4 3 2 1");
    const auto textOf = [] (const juce::MemoryBlock& b) { return HostStateBlock::toText (*elementOf (b)); };
    const auto hand = [] (QvtesselAudioProcessor& p, const juce::MemoryBlock& b) { p.setStateInformation (b.getData(), (int) b.getSize()); };

    {
        SCOPED_TRACE ("two doors in a row");
        QvtesselAudioProcessor p;
        hand (p, first);
        hand (p, second);
        EXPECT_EQ (p.createStateText(), textOf (second));
        applyPendingRest (p);
        EXPECT_EQ (p.presetName.toString(), "Second");
        EXPECT_EQ (p.createStateText(), textOf (second));
    }
    {
        SCOPED_TRACE ("a refused state between");
        QvtesselAudioProcessor p;
        hand (p, first);
        const auto garbage = blockOfText ("<QVTESSELFREE");
        hand (p, garbage);
        EXPECT_FALSE (p.setPendingState (nullptr).wasOk());
        EXPECT_EQ (p.createStateText(), textOf (first));
        applyPendingRest (p);
        EXPECT_EQ (p.createStateText(), textOf (first));
    }
    {
        SCOPED_TRACE ("a door while the state before it is being applied");
        QvtesselAudioProcessor p;
        struct DoorOnFirstStore : juce::AudioProcessorValueTreeState::Listener
        {
            void parameterChanged (const juce::String&, float) override
            {
                if (std::exchange (pending, false))
                {
                    ASSERT_TRUE (processor->isStateLoading());
                    hand (*processor, *block);
                    readDuringApplication = processor->createStateText();
                }
            }
            std::function<void (QvtesselAudioProcessor&, const juce::MemoryBlock&)> hand;
            QvtesselAudioProcessor* processor;
            const juce::MemoryBlock* block;
            bool pending = true;
            juce::String readDuringApplication;
        } door;
        door.hand = hand;
        door.processor = &p;
        door.block = &second;
        const auto& feedbackId = p.getParameterIds()[ParamIndex::delayFeedback];
        p.getValueTreeState().addParameterListener (feedbackId, &door);

        hand (p, first);   // a host that never called: applied at the door, the second door during it
        p.getValueTreeState().removeParameterListener (feedbackId, &door);
        ASSERT_FALSE (door.pending);
        EXPECT_EQ (door.readDuringApplication, textOf (second));
        EXPECT_EQ (p.presetName.toString(), "First") << "a door during an application waits for it to end";
        EXPECT_EQ (p.createStateText(), textOf (second)) << "once the state before it has been applied";
        applyPendingRest (p);
        EXPECT_EQ (p.presetName.toString(), "Second");
        EXPECT_EQ (p.createStateText(), textOf (second));
    }
}

namespace
{
    /** Calls back once, from the application's first store of the delay's feedback. */
    struct DuringApplication : juce::AudioProcessorValueTreeState::Listener
    {
        DuringApplication (QvtesselAudioProcessor& processor, std::function<void()> what)
            : p (processor), id (p.getParameterIds()[ParamIndex::delayFeedback]), call (std::move (what))
        {
            p.getValueTreeState().addParameterListener (id, this);
        }
        ~DuringApplication() override { p.getValueTreeState().removeParameterListener (id, this); }

        void parameterChanged (const juce::String&, float) override
        {
            if (! std::exchange (called, true))
            {
                EXPECT_TRUE (p.isStateLoading());
                call();
            }
        }

        QvtesselAudioProcessor& p;
        const juce::String id;
        std::function<void()> call;
        bool called = false;
    };

    /** A state that lacks what a state may lack: no shape, no table trees and a table text that does not
        decode. */
    juce::MemoryBlock lackingState (const juce::MemoryBlock& from, const juce::String& name)
    {
        auto e = elementOf (from);
        e->setAttribute ("presetName", name);
        e->setAttribute ("ptetblstr2", "not a table");
        e->deleteAllChildElements();
        return blockOf (*e);
    }
}

// What is read while an application stores its state is what the plug-in holds once it ends: that state,
// or, when a newer state has come meanwhile, the newer over it (what the newer lacks comes from the state
// being applied, not from before it). A foreign element that follows a state voids it: what is read is the
// state the plug-in held before, until and after the foreign element is rejected.
TEST (StateReadBack, WhatIsReadDuringAnApplicationIsWhatItLeaves)
{
    auto firstElement = elementOf (scatteredState (0.2f, "First", "TB:2 1 3 4 5 6"));
    auto tableTree = std::make_unique<juce::XmlElement> (RetainedTrees::tableTag (1));
    tableTree->setAttribute ("points", "0 0.5 1");
    firstElement->addChildElement (tableTree.release());
    const auto first = blockOf (*firstElement);
    const auto textOf = [] (const juce::MemoryBlock& b) { return HostStateBlock::toText (*elementOf (b)); };
    const auto hand = [] (QvtesselAudioProcessor& p, const juce::MemoryBlock& b) { p.setStateInformation (b.getData(), (int) b.getSize()); };
    const Host played { "a host that played and stopped", 512, 1, 1500.0, false };

    {
        SCOPED_TRACE ("no door since");
        HostedProcessor h (played);
        juce::String read;
        DuringApplication during (h.p, [&] { read = h.p.createStateText(); });
        hand (h.p, first);
        h.fireAt (h.clock.now + FadeOutWait::limitMs, applyJob);
        ASSERT_TRUE (during.called);
        EXPECT_EQ (read, textOf (first));
    }
    {
        SCOPED_TRACE ("a door during it, its state lacking a shape, table trees and a table");
        HostedProcessor h (played);
        const auto second = lackingState (scatteredState (0.7f, "Second", "TB:6 5 4 3 2 1"), "Second");
        juce::String read;
        DuringApplication during (h.p, [&] { hand (h.p, second); read = h.p.createStateText(); });
        hand (h.p, first);
        h.fireAt (h.clock.now + FadeOutWait::limitMs, applyJob);
        ASSERT_TRUE (during.called);
        EXPECT_EQ (h.p.presetName.toString(), "First");
        EXPECT_EQ (h.p.createStateText(), read);

        h.fireAt (h.clock.now + FadeOutWait::limitMs, applyJob);
        EXPECT_EQ (h.p.presetName.toString(), "Second");
        EXPECT_EQ (h.p.createStateText(), read) << "what was read is not what the plug-in holds";
        const auto held = elementOf (stateOf (h.p));
        EXPECT_EQ (held->getStringAttribute ("ptetblstr2"), firstElement->getStringAttribute ("ptetblstr2"));
        EXPECT_NE (RetainedTrees::childTagged (*held, RetainedTrees::tableTag (1)), nullptr);
    }
    {
        SCOPED_TRACE ("a foreign element after a state");
        HostedProcessor h (played);
        const auto before = h.p.createStateText();
        hand (h.p, first);
        ASSERT_TRUE (h.p.setPendingState (std::make_unique<juce::XmlElement> ("FOREIGN")).wasOk());
        EXPECT_EQ (h.p.createStateText(), before);
        h.fireAt (h.clock.now + FadeOutWait::limitMs, applyJob);
        EXPECT_FALSE (h.p.isStateLoading());
        EXPECT_EQ (h.p.createStateText(), before);
        h.fireAt (h.clock.now + 50.0, fadeInJob);
        EXPECT_EQ (h.p.createStateText(), before);
    }
}

// What a host saves right after a load (a duplicated track, an undo point) restores into a fresh instance
// as the state loaded: the same parameters, once each has applied it.
TEST (StateReadBack, WhatIsReadAtOnceRestoresTheStateSet)
{
    QvtesselAudioProcessor first;
    const auto set = scatteredState (0.45f, "Set", "TB:1 3 5 2 4 6");
    first.setStateInformation (set.getData(), (int) set.getSize());
    const auto readAtOnce = stateOf (first);

    QvtesselAudioProcessor second;
    second.setStateInformation (readAtOnce.getData(), (int) readAtOnce.getSize());
    applyPendingRest (first);
    applyPendingRest (second);
    expectSameParameters (first, second);
    EXPECT_EQ (second.createStateText(), first.createStateText());
}

// A state whose values lie off the parameters' steps, beyond their ranges or are not numbers, with a table
// beyond 0..1, is read back while it waits as the parameters and tables will hold it; once it has been
// applied, what is read back follows the plug-in again: a parameter changed is read back changed.
TEST (StateReadBack, AStateIsReadBackAsThePluginWillHoldIt)
{
    QvtesselAudioProcessor p;
    auto set = std::make_unique<juce::XmlElement> (p.createStateXml());
    const auto& ids = p.getParameterIds();
    set->setAttribute ("presetName", "Unheld");
    set->setAttribute (ids[ParamIndex::delayMode], 1.37);
    set->setAttribute (ids[ParamIndex::delayFeedback], 5.0);
    set->setAttribute (ids[ParamIndex::ampPan], -7.0e30);
    set->setAttribute (ids[ParamIndex::delayHighPass], "nan");
    set->setAttribute (ids[ParamIndex::delayLowPass], 0.123456789);
    PteParams::Table table;
    table.fill (2.0f);
    table[8] = -1.0f;
    set->setAttribute ("ptetblstr3", PteParams::encodeTable (table));

    ASSERT_TRUE (p.setPendingState (std::move (set)).wasOk());
    const auto readWhileWaiting = p.createStateText();
    applyPendingRest (p);
    EXPECT_EQ (p.presetName.toString(), "Unheld");
    EXPECT_EQ (p.createStateText(), readWhileWaiting);

    const float applied = p.getParameterByIndex (ParamIndex::delayFeedback);
    setNormalised (p, ParamIndex::delayFeedback, 0.125f);
    const float changed = p.getParameterByIndex (ParamIndex::delayFeedback);
    ASSERT_NE (changed, applied);
    EXPECT_EQ ((float) elementOf (stateOf (p))->getDoubleAttribute (ids[ParamIndex::delayFeedback]), changed);
}
