// A host that reads the state back right after setting it gets the state it set: from the door on, while
// its rest waits for the message thread and its sound for the blocks, and after both, whatever the host's
// cadence. The parameters themselves, as the host reads them one by one, hold the state's values as the
// door returns.
#include "StateRoadFixture.h"
#include <thread>

using namespace qvtest;

namespace
{
    /** How a host calls around the door: bursts of perBurst calls of callSize samples, for bursts
        bursts before it (none: it never called); on after the door, or not. */
    struct Host
    {
        const char* what;
        int callSize, perBurst, bursts;
        bool playsOn;
    };

    /** A processor prepared at 48 kHz, played as a host plays it. */
    struct HostedProcessor
    {
        explicit HostedProcessor (const Host& h) : host (h)
        {
            p.prepareToPlay (48000.0, host.callSize);
            play (host.bursts);
        }

        void play (int bursts)
        {
            for (int b = 0; b < bursts; ++b)
            {
                auto buffer = constantBuffer (3, host.perBurst * host.callSize, 0.5f);
                runBlocks (p, buffer, host.callSize);
            }
        }

        /** The host's door, on a thread of the host's own, while the message thread runs nothing. */
        void hand (const juce::MemoryBlock& block)
        {
            std::thread door ([this, &block] { p.setStateInformation (block.getData(), (int) block.getSize()); });
            door.join();
        }

        const Host& host;
        QvtesselAudioProcessor p;
    };
}

// The state read back at once, while its sound and its rest are on their way, once the blocks have switched
// the sound and once the message thread has applied the rest is the state set: its parameters, preset name,
// order text, tables, shape and options. A parameter read one by one holds the state's value at once.
TEST (StateReadBack, AHostReadsBackTheStateItSetWhateverItsCadence)
{
    const Host hosts[] = {
        { "a host that never called", 512, 1, 0, false },
        { "a host that ran 5 quick blocks and stopped", 512, 5, 1, false },
        { "a host calling once per block of 512", 512, 1, 150, true },
        { "a host calling in bursts of 16 x 256", 256, 16, 20, true },
    };
    const auto set = scatteredState (0.3f, "Set", "TB:3 1 2 4 6 5");
    const auto setText = HostStateBlock::toText (*elementOf (set));
    QvtesselAudioProcessor reference;
    reference.setStateInformation (set.getData(), (int) set.getSize());

    for (const auto& host : hosts)
    {
        SCOPED_TRACE (host.what);
        HostedProcessor h (host);
        auto& p = h.p;
        ASSERT_NE (p.createStateText(), setText);

        h.hand (set);
        EXPECT_EQ (p.createStateText(), setText) << "at once";
        EXPECT_EQ (HostStateBlock::toText (*elementOf (stateOf (p))), setText) << "the host's block at once";
        expectSameParameters (reference, p);
        EXPECT_TRUE (p.isStatePending());

        h.play (host.playsOn ? 10 : 0);
        EXPECT_EQ (p.createStateText(), setText) << "after the blocks";
        applyPendingRest (p);
        EXPECT_FALSE (p.isStatePending());
        EXPECT_EQ (p.presetName.toString(), "Set");
        EXPECT_EQ (p.createStateText(), setText) << "once the rest has been applied";
    }
}

// Of two states handed over, the newer is read back, also when it comes during the older's door; a state
// refused between them changes nothing of what is read back.
TEST (StateReadBack, TheNewestStateHandedOverIsReadBack)
{
    const auto first = scatteredState (0.2f, "First", "TB:2 1 3 4 5 6");
    const auto second = scatteredState (0.7f, "Second", "TB:6 5 4 3 2 1");
    const auto textOf = [] (const juce::MemoryBlock& b) { return HostStateBlock::toText (*elementOf (b)); };
    const Host stopped { "a host that played and stopped", 512, 1, 10, false };

    {
        SCOPED_TRACE ("two doors in a row");
        HostedProcessor h (stopped);
        h.hand (first);
        h.hand (second);
        EXPECT_EQ (h.p.createStateText(), textOf (second));
        applyPendingRest (h.p);
        EXPECT_EQ (h.p.presetName.toString(), "Second");
        EXPECT_EQ (h.p.createStateText(), textOf (second));
    }
    {
        SCOPED_TRACE ("a refused state between");
        HostedProcessor h (stopped);
        h.hand (first);
        h.hand (blockOfText ("<QVTESSELFREE"));
        EXPECT_FALSE (h.p.setPendingState (nullptr).wasOk());
        EXPECT_EQ (h.p.createStateText(), textOf (first));
        applyPendingRest (h.p);
        EXPECT_EQ (h.p.createStateText(), textOf (first));
    }
    {
        SCOPED_TRACE ("a door during the older's door, from one of its stores");
        QvtesselAudioProcessor p;
        struct DoorOnFirstStore : juce::AudioProcessorValueTreeState::Listener
        {
            void parameterChanged (const juce::String&, float) override
            {
                if (std::exchange (pending, false))
                {
                    processor->setStateInformation (block->getData(), (int) block->getSize());
                    readDuringTheDoor = processor->createStateText();
                }
            }
            QvtesselAudioProcessor* processor;
            const juce::MemoryBlock* block;
            bool pending = true;
            juce::String readDuringTheDoor;
        } door;
        door.processor = &p;
        door.block = &second;
        const auto& feedbackId = p.getParameterIds()[ParamIndex::delayFeedback];
        p.getValueTreeState().addParameterListener (feedbackId, &door);

        p.setStateInformation (first.getData(), (int) first.getSize());
        p.getValueTreeState().removeParameterListener (feedbackId, &door);
        ASSERT_FALSE (door.pending);
        EXPECT_EQ (door.readDuringTheDoor, textOf (second));
        EXPECT_EQ (p.presetName.toString(), "Second") << "the older's rest was applied after the newer's";
        EXPECT_EQ (p.createStateText(), textOf (second));
        applyPendingRest (p);
        EXPECT_EQ (p.presetName.toString(), "Second");
        EXPECT_EQ (p.createStateText(), textOf (second));
    }
}

namespace
{
    /** Calls back once, from the message thread's first store of a state's rest (its order). */
    struct DuringApplication : juce::ValueTree::Listener
    {
        DuringApplication (QvtesselAudioProcessor& processor, std::function<void()> what)
            : p (processor), call (std::move (what))
        {
            p.getUiState().addListener (this);
        }
        ~DuringApplication() override { p.getUiState().removeListener (this); }

        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
        {
            if (property == StateIds::procOrder && ! std::exchange (called, true))
            {
                EXPECT_TRUE (p.isStateLoading());
                call();
            }
        }

        QvtesselAudioProcessor& p;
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

// What is read while the message thread applies a state's rest is what the plug-in holds once it ends:
// that state, or, when a newer state has come meanwhile, the newer over it (what the newer lacks comes from
// the state being applied, not from before it). A foreign element after a state changes nothing: what is
// read is that state, before and after the foreign element is rejected.
TEST (StateReadBack, WhatIsReadDuringAnApplicationIsWhatItLeaves)
{
    auto firstElement = elementOf (scatteredState (0.2f, "First", "TB:2 1 3 4 5 6"));
    auto tableTree = std::make_unique<juce::XmlElement> (RetainedTrees::tableTag (1));
    tableTree->setAttribute ("points", "0 0.5 1");
    firstElement->addChildElement (tableTree.release());
    const auto first = blockOf (*firstElement);
    const auto textOf = [] (const juce::MemoryBlock& b) { return HostStateBlock::toText (*elementOf (b)); };
    const Host played { "a host that played and stopped", 512, 1, 10, false };

    {
        SCOPED_TRACE ("no door since");
        HostedProcessor h (played);
        juce::String read;
        DuringApplication during (h.p, [&] { read = h.p.createStateText(); });
        h.hand (first);
        applyPendingRest (h.p);
        ASSERT_TRUE (during.called);
        EXPECT_EQ (read, textOf (first));
    }
    {
        SCOPED_TRACE ("a door during it, its state lacking a shape, table trees and a table");
        HostedProcessor h (played);
        const auto second = lackingState (scatteredState (0.7f, "Second", "TB:6 5 4 3 2 1"), "Second");
        juce::String read;
        DuringApplication during (h.p, [&]
        {
            h.p.setStateInformation (second.getData(), (int) second.getSize());
            read = h.p.createStateText();
        });
        h.hand (first);
        applyPendingRest (h.p);
        ASSERT_TRUE (during.called);
        EXPECT_EQ (h.p.presetName.toString(), "First") << "a door during an application leaves its rest to the job";
        EXPECT_EQ (h.p.createStateText(), read);

        applyPendingRest (h.p);
        EXPECT_EQ (h.p.presetName.toString(), "Second");
        EXPECT_EQ (h.p.createStateText(), read) << "what was read is not what the plug-in holds";
        const auto held = elementOf (stateOf (h.p));
        EXPECT_EQ (held->getStringAttribute ("ptetblstr2"), firstElement->getStringAttribute ("ptetblstr2"));
        EXPECT_NE (RetainedTrees::childTagged (*held, RetainedTrees::tableTag (1)), nullptr);
    }
    {
        SCOPED_TRACE ("a foreign element after a state");
        HostedProcessor h (played);
        h.hand (first);
        ASSERT_TRUE (h.p.setPendingState (std::make_unique<juce::XmlElement> ("FOREIGN")).wasOk());
        EXPECT_EQ (h.p.createStateText(), textOf (first));
        applyPendingRest (h.p);
        EXPECT_FALSE (h.p.isStateLoading());
        EXPECT_EQ (h.p.presetName.toString(), "First");
        EXPECT_EQ (h.p.createStateText(), textOf (first));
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
// beyond 0..1, is read back while its rest waits as the parameters and tables will hold it; once it has been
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

    std::thread host ([&] { EXPECT_TRUE (p.setPendingState (std::move (set)).wasOk()); });
    host.join();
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
