/*
 * Drives the processor's saved state end to end: what a saved block contains, what a restore takes
 * from it, and in which order the parts of a state take effect. Many tests save one instance,
 * restore the block into another and compare parameters, UI properties, tables and the preset
 * name. Others hand states over from a second thread, where parameter values can be read at once
 * but the name and the UI properties follow on the message thread. A test therefore has to wait
 * for the state, or fire its timer by hand, before it reads those.
 */
#include "StateTestSupport.h"
#include "StateRoadFixture.h"
#include <thread>

using namespace qvtest;

namespace
{
    // The layout test asserts this against the size of getParameterIds; the other loops index
    // parameters by it without checking.
    constexpr int numParameters = 122;
    // Parameters 84 to 121 are the ones a locked instance keeps when a state arrives after the
    // host restore window has closed.
    constexpr int firstMasterIndex = 84;

    /** A table of 1024 values with value i = i / 1023, in the state's text form. */
    juce::String rampTableText()
    {
        juce::MemoryBlock bytes (4096, true);
        for (int i = 0; i < 1024; ++i)
        {
            const float v = (float) i / 1023.0f;
            // The float travels as a 32-bit integer so that its bytes can be swapped; they end up
            // little-endian whatever the machine's own order is.
            juce::uint32 bits;
            std::memcpy (&bits, &v, 4);
            bits = juce::ByteOrder::swapIfBigEndian (bits);
            std::memcpy (static_cast<char*> (bytes.getData()) + 4 * i, &bits, 4);
        }
        // JUCE puts the byte count and a dot before the encoded characters, so this text begins
        // with "4096.".
        return bytes.toBase64Encoding();
    }

    /** Moves every parameter of p away from its default, differently for each seed. */
    void scatterParameters (QvtesselAudioProcessor& p, float seed)
    {
        // The step of 0.137 wraps at 1: with seed 0.31, parameter 0 gets 0.31, parameter 1 gets
        // 0.447, and parameter 6 gets 1.132 - 1 = 0.132.
        for (int i = 0; i < numParameters; ++i)
            setNormalised (p, i, std::fmod (seed + 0.137f * (float) i, 1.0f));
    }
}

TEST (ProcessorState, FreshInstanceBlockHasTheExactLayout)
{
    QvtesselAudioProcessor p;
    const auto block = stateOf (p);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    // Four marker bytes, four length bytes and the closing zero make 9, so a larger block holds
    // some text. The test stops here otherwise, because the unsigned size - 9 below would wrap.
    ASSERT_GT (block.getSize(), 9u);

    // Compared byte by byte, which also fixes the byte order of the marker: read as a
    // little-endian integer it is 0x21324356, the mark JUCE puts before XML in a binary block.
    EXPECT_EQ (std::vector<int> (bytes, bytes + 4), (std::vector<int> { 0x56, 0x43, 0x32, 0x21 }));
    // The stored length counts the text alone, neither the 8 bytes before it nor the zero after
    // it.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    const juce::String text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<QVTESSELFREE "));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    auto e = elementOf (block);
    ASSERT_NE (e, nullptr);
    ASSERT_EQ (p.getParameterIds().size(), numParameters);

    juce::StringArray expectedNames { "pluginVersion", "presetName", "lastPresetFolder", "procorder", "masterlock", "rndopt_fxtyp", "rndopt_mod" };
    expectedNames.addArray (p.getParameterIds());
    expectedNames.addArray ({ "ptetblstr1", "ptetblstr2", "ptetblstr3", "ptetblstr4" });
    juce::StringArray names;
    for (int i = 0; i < e->getNumAttributes(); ++i)
        names.add (e->getAttributeName (i));
    // The arrays are compared element by element, so the order of the attributes is fixed here as
    // well as their names. A new attribute has to be added to expectedNames at the place where it
    // is written.
    EXPECT_EQ (names, expectedNames);

    EXPECT_EQ (e->getDoubleAttribute ("pluginVersion"), 1.0);
    EXPECT_EQ (e->getStringAttribute ("presetName"), "Preset");
    EXPECT_EQ (e->getStringAttribute ("lastPresetFolder"), "");
    EXPECT_EQ (e->getStringAttribute ("procorder"), "TB:1 2 3 4 5 6");
    for (auto* option : { "masterlock", "rndopt_fxtyp", "rndopt_mod" })
        EXPECT_EQ (e->getStringAttribute (option), "0") << option;
    // The text is read as a double and narrowed, then compared without tolerance, so it must carry
    // enough digits to give back the very same float.
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ ((float) e->getDoubleAttribute (p.getParameterIds()[i]), p.getParameterByIndex (i)) << p.getParameterIds()[i];

    for (int unit = 1; unit <= 4; ++unit)
    {
        const auto tableText = e->getStringAttribute ("ptetblstr" + juce::String (unit));
        // An untouched table is 4096 zero bytes. That is 32768 bits, at 6 bits a character 5461.3,
        // rounded up to 5462 characters, and JUCE writes six zero bits as a dot.
        EXPECT_EQ (tableText, "4096." + juce::String::repeatedString (".", 5462));
        juce::MemoryBlock decoded;
        ASSERT_TRUE (decoded.fromBase64Encoding (tableText));
        ASSERT_EQ (decoded.getSize(), 4096u);
        EXPECT_EQ (decoded, juce::MemoryBlock (4096, true));
    }

    ASSERT_EQ (e->getNumChildElements(), 1); // the wave-shaper points; no table trees before a state brings one
    EXPECT_TRUE (e->getChildElement (0)->hasTagName ("wsshape"));
    EXPECT_EQ (e->getChildElement (0)->getNumChildElements(), 2);
}

// The source is moved away from its defaults in many places at once, so that a part lost on the
// way shows up in the restored instance as a default.
TEST (ProcessorState, RestoredIntoAFreshInstanceReproducesEverything)
{
    QvtesselAudioProcessor source;
    scatterParameters (source, 0.31f);
    auto& ui = source.getUiState();
    ui.setProperty ("masterlock", 1, nullptr);
    ui.setProperty ("rndopt_fxtyp", 1, nullptr);
    ui.setProperty ("rndopt_mod", 1, nullptr);
    ui.setProperty ("procorder", "TB:3 1 2 6 5 4", nullptr);
    source.setPresetName ("Tape Echo");
    // Units count from 0 here but from 1 in the saved names: unit 1 is written as ptetblstr2, and
    // unit 2 holds the tree of type pte3.
    ASSERT_TRUE (source.getPteParams (1).setTableText (rampTableText()));
    source.getPteParams (2).tree = juce::ValueTree ("pte3", { { "shape", 7 } });
    source.getWaveShaperShape().getChild (0).setProperty ("xfactor", 0.25, nullptr);
    const auto saved = stateOf (source);

    QvtesselAudioProcessor restored;
    restore (restored, saved);

    expectSameParameters (source, restored);
    auto& rui = restored.getUiState();
    EXPECT_EQ ((int) rui["masterlock"], 1);
    EXPECT_EQ ((int) rui["rndopt_fxtyp"], 1);
    EXPECT_EQ ((int) rui["rndopt_mod"], 1);
    EXPECT_EQ (rui["procorder"].toString(), "TB:3 1 2 6 5 4");
    // The order is held both as a UI property and in the process order object; a restore has to
    // bring both to the same text.
    EXPECT_EQ (restored.getProcessOrder().getToolbarText(), "TB:3 1 2 6 5 4");
    EXPECT_EQ (restored.presetName.toString(), "Tape Echo");
    for (int unit = 0; unit < 4; ++unit)
        EXPECT_EQ (restored.getPteParams (unit).getStateTable(), source.getPteParams (unit).getStateTable()) << unit;
    // The ramp ends at 1023 / 1023, exactly 1, so this cannot pass with a table left at zero in
    // both instances.
    EXPECT_EQ (restored.getPteParams (1).getStateTable()[1023], 1.0f);
    EXPECT_TRUE (restored.getPteParams (2).tree.isEquivalentTo (source.getPteParams (2).tree));
    // Unit 0 was given no tree, and the restore must leave it without one instead of creating an
    // empty one.
    EXPECT_FALSE (restored.getPteParams (0).tree.isValid());
    EXPECT_EQ ((double) restored.getWaveShaperShape().getChild (0)["xfactor"], 0.25);

    // Saved again, the restored instance writes what it was given (the table tree included).
    auto again = elementOf (stateOf (restored));
    auto first = elementOf (saved);
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->getNumChildElements(), first->getNumChildElements());
    EXPECT_EQ (again->getStringAttribute ("ptetblstr2"), first->getStringAttribute ("ptetblstr2"));

    // Applying the state marks nothing as modified: the half-second mark would have fired by now.
    ASSERT_TRUE (pumpUntilPresetMarkDue (restored));
    EXPECT_EQ (restored.presetName.toString(), "Tape Echo");
}

// An element with the right tag but no attributes is still a full state, not a request to leave
// things alone. Parameters and order are moved away first, so that the values found afterwards can
// only come from the restore.
TEST (ProcessorState, MissingAttributesReadAsZeroEmptyAndTheDefaultOrder)
{
    QvtesselAudioProcessor p;
    scatterParameters (p, 0.52f);
    p.getUiState().setProperty ("procorder", "TB:6 5 4 3 2 1", nullptr);
    restore (p, blockOf (juce::XmlElement ("QVTESSELFREE")));

    EXPECT_EQ (p.presetName.toString(), "");
    EXPECT_EQ (p.getUiState()["procorder"].toString(), "TB:1 2 3 4 5 6");
    QvtesselAudioProcessor zeros;
    for (int i = 0; i < numParameters; ++i)
    {
        // The value comes first, then the index. The expected number is read back from a second
        // instance instead of being written as 0, so it holds whatever a parameter makes of a raw
        // zero.
        zeros.setParameterByIndex (0.0f, i);
        EXPECT_EQ (p.getParameterByIndex (i), zeros.getParameterByIndex (i)) << p.getParameterIds()[i];
    }
}

// With the window open, the state's options and parameters are all taken, whatever the lock. With
// it closed, the instance keeps its own options, and if it is locked also its parameters from
// firstMasterIndex on. Whether the state comes as a host block or as an element must make no
// difference, so each combination runs both ways.
TEST (ProcessorState, HostRestoreWindowAndMasterLockDecideWhatIsTaken)
{
    const struct { bool windowOpen, instanceLocked, fromHost; } cases[] = {
        { true, false, true }, { true, true, true }, { true, false, false }, { true, true, false },
        { false, false, true }, { false, true, true }, { false, false, false }, { false, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "window " << c.windowOpen << ", lock " << c.instanceLocked << ", host " << c.fromHost);

        QvtesselAudioProcessor donor;
        scatterParameters (donor, 0.77f);
        // The donor's lock is the opposite of the instance's, so the final value tells whose was
        // taken. For an unlocked instance the donor writes 1: an open window ends with 1, a closed
        // one with 0.
        donor.getUiState().setProperty ("masterlock", c.instanceLocked ? 0 : 1, nullptr);
        donor.getUiState().setProperty ("rndopt_mod", 1, nullptr);
        const auto saved = stateOf (donor);

        QvtesselAudioProcessor p;
        if (! c.windowOpen)
        {
            // Applying any state, even a rejected one, closes the window.
            p.setPendingState (std::make_unique<juce::XmlElement> ("ANOTHERPLUGIN"));
            waitForState (p);
            ASSERT_FALSE (p.isHostRestoreOpen());
        }
        // Done after the window was closed, so that nothing applied there can disturb these
        // values. Seeds 0.77 and 0.12 put the normalised inputs of donor and instance 0.65 or 0.35
        // apart for each parameter.
        scatterParameters (p, 0.12f);
        p.getUiState().setProperty ("masterlock", c.instanceLocked ? 1 : 0, nullptr);
        // Taken after the scatter: these are the values a locked instance has to keep.
        std::vector<float> before;
        for (int i = 0; i < numParameters; ++i)
            before.push_back (p.getParameterByIndex (i));

        if (c.fromHost)
            restore (p, saved);
        else
        {
            p.setPendingState (elementOf (saved));
            waitForState (p);
        }

        const bool optionsTaken = c.windowOpen;
        // The lock that counts is the one the instance had before the state came, not the one in
        // the state.
        const bool masterKept = ! c.windowOpen && c.instanceLocked;
        EXPECT_EQ ((int) p.getUiState()["masterlock"], optionsTaken ? (c.instanceLocked ? 0 : 1) : (c.instanceLocked ? 1 : 0));
        EXPECT_EQ ((int) p.getUiState()["rndopt_mod"], optionsTaken ? 1 : 0);
        for (int i = 0; i < numParameters; ++i)
        {
            const float expected = (masterKept && i >= firstMasterIndex) ? before[(size_t) i] : donor.getParameterByIndex (i);
            // The tolerance is absolute up to a magnitude of 1 and relative above it: 0.5 may be
            // off by 0.00001, 20000 by 0.2.
            EXPECT_NEAR (p.getParameterByIndex (i), expected, 1.0e-5f * juce::jmax (1.0f, std::abs (expected))) << p.getParameterIds()[i];
        }
        // Holds for the cases that began with the window open too, since applying a state is what
        // closes it.
        EXPECT_FALSE (p.isHostRestoreOpen());
    }
}

TEST (ProcessorState, OnlyTheLastOfTwoQuickPendingStatesIsAppliedOnce)
{
    QvtesselAudioProcessor p;
    // Both states are built here, before the other thread starts, from the instance's own state.
    // They differ only in order and name, which is enough to tell which one was applied.
    auto first = std::make_unique<juce::XmlElement> (p.createStateXml());
    first->setAttribute ("procorder", "TB:6 5 4 3 2 1");
    first->setAttribute ("presetName", "First");
    auto second = std::make_unique<juce::XmlElement> (p.createStateXml());
    second->setAttribute ("procorder", "TB:2 1 3 4 5 6");
    second->setAttribute ("presetName", "Second");

    // Records each change of the order, not just the last value. If the first state were applied
    // and then replaced, the final order would look right but the log would hold two entries.
    struct OrderLog : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
        {
            if (property == juce::Identifier ("procorder"))
                orders.add (tree[property].toString());
        }
        juce::StringArray orders;
    } log;
    p.getUiState().addListener (&log);

    // From a host's thread, while the message thread runs nothing: the rest of the newer only is applied.
    playOneBlock (p);
    std::thread host ([&]
    {
        p.setPendingState (std::move (first));
        p.setPendingState (std::move (second));
    });
    // The lambda refers to first and second on this stack, so the thread must have ended before
    // they go. Joining only waits for the two calls; waitForState then lets the message thread
    // apply the rest.
    host.join();
    waitForState (p);

    EXPECT_EQ (log.orders, juce::StringArray ("TB:2 1 3 4 5 6"));
    EXPECT_EQ (p.presetName.toString(), "Second");

    // A second application would undo a change made after the first one.
    p.setPresetName ("Edited");
    pumpUntilTimersDue (500);   // every job of the state road (30 .. 100 ms) would have run again
    EXPECT_EQ (p.presetName.toString(), "Edited");
    // The log is destroyed before the processor, whose tree would otherwise still point to it.
    p.getUiState().removeListener (&log);
}

TEST (ProcessorState, ApplyingBeginsAnUndoableOrderChange)
{
    QvtesselAudioProcessor p;
    auto e = std::make_unique<juce::XmlElement> (p.createStateXml());
    e->setAttribute ("procorder", "TB:4 5 6 1 2 3");
    p.setPendingState (std::move (e));
    waitForState (p);
    ASSERT_EQ (p.getUiState()["procorder"].toString(), "TB:4 5 6 1 2 3");
    // One step back must return to the order from before the state, which shows that applying
    // writes the order through the undo manager in a transaction that can be undone.
    p.getUndoManager().undo();
    EXPECT_EQ (p.getUiState()["procorder"].toString(), "TB:1 2 3 4 5 6");
}

TEST (ProcessorState, SpareTimerJobsCutUndoAndRandomise)
{
    QvtesselAudioProcessor p;
    auto& ui = p.getUiState();
    auto& undo = p.getUndoManager();

    // Timer 0 begins a new transaction: only the change after it is undone.
    ui.setProperty ("procorder", "TB:2 1 3 4 5 6", &undo);
    // Without this cut both changes would share one transaction, and the undo below would go back
    // to the order from before the first.
    p.timerCallback (0);
    ui.setProperty ("procorder", "TB:3 1 2 4 5 6", &undo);
    undo.undo();
    EXPECT_EQ (ui["procorder"].toString(), "TB:2 1 3 4 5 6");

    // Timer 3 clears the undo history.
    ASSERT_TRUE (undo.canUndo());
    p.timerCallback (3);
    EXPECT_FALSE (undo.canUndo());
    EXPECT_FALSE (undo.canRedo());

    // Timer 5 randomises every group as "ALL" does and keeps running.
    QvtesselAudioProcessor twin;
    // Equal seeds make both instances draw the same numbers, so the direct call on the twin gives
    // the values the timer job has to reach.
    p.useFixedRandomSeeds (11, 12);
    twin.useFixedRandomSeeds (11, 12);
    twin.randomise ("ALL", false);
    // A minute is long enough that the timer does not fire by itself during the test; only the
    // direct call below randomises.
    p.juce::MultiTimer::startTimer (5, 60000);
    p.timerCallback (5);
    EXPECT_TRUE (p.juce::MultiTimer::isTimerRunning (5));
    p.juce::MultiTimer::stopTimer (5);
    expectSameParameters (twin, p);
    // The comparison above would also pass if neither instance had changed, so one value is
    // checked by itself.
    EXPECT_NE (p.getParameterByIndex (ParamIndex::delayFeedback), 0.5f);
}

// A state's road as the editor and the host see it: from a host's thread, pending until the message thread
// has applied its rest; its sound ahead until the blocks switch it, whichever comes first.
TEST (ProcessorState, PendingUntilTheRestIsAppliedAndSoundAheadUntilTheSwitch)
{
    // Two flags follow a state and are cleared by different sides: isStatePending by the message
    // thread's timer job, isSoundAhead by the audio blocks. Both orders are run to show that
    // neither waits for the other.
    for (const bool blocksFirst : { true, false })
    {
        SCOPED_TRACE (blocksFirst ? "the blocks switch first" : "the message thread comes first");
        StateRoad road;
        auto& p = road.p;
        std::thread host ([&] { p.setPendingState (road.state ("First", 0.25f)); });
        host.join();
        EXPECT_TRUE (p.isStatePending());
        EXPECT_TRUE (p.isSoundAhead());
        // The parameter already reads as the new value although no block has run and the name is
        // still the old one.
        EXPECT_FLOAT_EQ (p.getParameterByIndex (ParamIndex::delayFeedback), 0.25f);
        EXPECT_NE (p.presetName.toString(), "First");
        road.expectWaiting (QvtesselAudioProcessor::applyStateTimer, 1);

        if (blocksFirst)
        {
            road.expectSwitch (road.run (8));
            EXPECT_FALSE (p.isSoundAhead());
            EXPECT_TRUE (p.isStatePending());
        }
        road.fire (QvtesselAudioProcessor::applyStateTimer);
        EXPECT_FALSE (p.isStatePending());
        EXPECT_EQ (p.presetName.toString(), "First");
        if (! blocksFirst)
        {
            EXPECT_TRUE (p.isSoundAhead());
            road.expectSwitch (road.run (8));
        }
    }
}

// A state applied at once on the message thread while one handed over from a host's thread still waits for
// its rest: the newer stands whole, and the older's rest never comes after it.
TEST (ProcessorState, AStateAppliedAtOnceSupersedesOneHandedOverEarlier)
{
    StateRoad road;
    auto& p = road.p;
    std::thread host ([&] { p.setPendingState (road.state ("First", 0.25f)); });
    host.join();
    ASSERT_TRUE (p.isStatePending());

    // The temporary pointer owns the element until the end of this statement, so the state has to
    // be applied within the call.
    p.applyStateXml (road.state ("Second", 0.75f).get());
    // Fires the job that the first hand-over may have left behind; it must find nothing to do and
    // not bring "First" back.
    road.fire (QvtesselAudioProcessor::applyStateTimer);
    EXPECT_FALSE (p.isStatePending());
    EXPECT_EQ (p.presetName.toString(), "Second");
    EXPECT_FLOAT_EQ (p.getParameterByIndex (ParamIndex::delayFeedback), 0.75f);
    road.expectSwitch (road.run (8));
}

TEST (ProcessorState, LoadingAndAppliedIndicatorsFollowTheApplication)
{
    QvtesselAudioProcessor p;
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    // The door on the message thread applies the state's rest; loading is done 100 ms after it.
    struct Seen { bool loadingBefore = false, loadingAfterTheDoor = false, loadingAtEnd = false; };
    auto handOver = [&p] (std::unique_ptr<juce::XmlElement> element)
    {
        const auto loading = [&p] { return (int) p.getStateLoadingValue().getValue() == 1; };
        Seen seen;
        playOneBlock (p);
        seen.loadingBefore = loading();
        p.setPendingState (std::move (element));
        // The interval is checked as a number and the job is then fired by hand, so the test does
        // not spend 100 ms on each hand-over.
        EXPECT_EQ (p.juce::MultiTimer::getTimerInterval (QvtesselAudioProcessor::stateLoadedTimer), 100);
        // Called on the message thread, setPendingState has applied the rest before it returns:
        // nothing is pending any more, yet loading stays up until the timer job.
        seen.loadingAfterTheDoor = loading() && ! p.isStatePending();
        fireIfRunning (p, QvtesselAudioProcessor::stateLoadedTimer);
        seen.loadingAtEnd = loading();
        return seen;
    };
    auto applied = [&p] { return (int) p.getStateAppliedValue().getValue(); };

    // Loading is raised at the application and drops 100 ms later; each application toggles the applied
    // value while an editor is open.
    const auto named = [&p] (const char* name)
    {
        auto e = std::make_unique<juce::XmlElement> (p.createStateXml());
        e->setAttribute ("presetName", name);
        return e;
    };
    const auto first = handOver (named ("First"));
    EXPECT_FALSE (first.loadingBefore);
    EXPECT_TRUE (first.loadingAfterTheDoor);
    EXPECT_FALSE (first.loadingAtEnd);
    // The value flips between 0 and 1: 1 after the first state, 0 after the second, 1 after the
    // foreign element, and still 1 after the third state, which comes with the editor closed.
    EXPECT_EQ (applied(), 1);
    handOver (named ("Second"));
    EXPECT_EQ (applied(), 0);

    // A foreign element raises nothing but still toggles the applied value 100 ms later.
    const auto foreign = handOver (std::make_unique<juce::XmlElement> ("ANOTHERPLUGIN"));
    EXPECT_FALSE (foreign.loadingAfterTheDoor);
    EXPECT_EQ (applied(), 1);

    editor.reset();
    handOver (named ("Third"));
    EXPECT_EQ (applied(), 1); // no editor, no toggle
}

// Three threads work at once: one renders audio, one restores and saves as a host does, and this
// one runs the message loop. The test looks for saves that cannot be read and for an end result
// mixed from two states.
TEST (ProcessorState, ConcurrentHostThreadSavesAndRestoresWhileAudioRuns)
{
    QvtesselAudioProcessor p;
    p.prepareToPlay (48000.0, 128);

    juce::MemoryBlock states[2];
    for (int s = 0; s < 2; ++s)
    {
        QvtesselAudioProcessor donor;
        scatterParameters (donor, 0.2f + 0.5f * (float) s);
        donor.setPresetName (s == 0 ? "Even" : "Odd");
        states[s] = stateOf (donor);
    }

    std::atomic<bool> hostDone { false }, stop { false };
    std::atomic<int> unreadable { 0 };
    // An odd count makes the last index 100, which is even, so states[0], named "Even", is the
    // last one handed over.
    constexpr int handOvers = 101;

    std::thread audio ([&]
    {
        auto buffer = constantBuffer (3, 128, 0.25f);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            p.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });
    std::thread host ([&]
    {
        for (int i = 0; i < handOvers; ++i)
        {
            p.setStateInformation (states[i % 2].getData(), (int) states[i % 2].getSize());
            // Saves straight after the restore, while its rest may still be waiting, and needs a
            // readable block even then. Counted here and checked on the main thread after the
            // join.
            if (elementOf (stateOf (p)) == nullptr)
                ++unreadable;
            // Pauses of 0 to 6 ms let the hand-overs fall at changing moments between the audio
            // blocks.
            std::this_thread::sleep_for (std::chrono::milliseconds (i % 7));
        }
        hostDone = true;
    });

    // The message loop has to keep turning while the host thread works, since the rest of each
    // state is applied there; a plain join would hold it up.
    EXPECT_TRUE (pumpUntil ([&] { return hostDone.load(); }));
    host.join();
    // The audio thread is stopped only after this wait, so blocks still run while the last state
    // settles.
    waitForState (p);
    stop = true;
    audio.join();

    EXPECT_EQ (unreadable.load(), 0);
    EXPECT_EQ (p.presetName.toString(), "Even"); // the last hand-over wins
    // The expected values go through the same restore as the tested ones, so both carry the same
    // rounding from the saved text.
    QvtesselAudioProcessor expected;
    restore (expected, states[0]);
    expectSameParameters (expected, p);
}

// A knob moved 0.2 s before a preset is loaded leaves the loaded preset unmarked, whether the tick had
// started the change's mark before the load or sees the change only after it: the state gives the values
// and the name. A change after the load marks it.
TEST (ProcessorState, APresetLoadedRightAfterAKnobMovedIsNotMarkedModified)
{
    for (const bool tickBeforeTheLoad : { true, false })
    {
        SCOPED_TRACE (tickBeforeTheLoad ? "the mark started before the load" : "the change seen after the load");
        StateRoad road;
        auto& p = road.p;
        // One look for changed parameters, then the mark's timer job, which runs only if that look
        // or an earlier one started it.
        const auto markDue = [&p]
        {
            p.markPresetAfterChanges();
            fireIfRunning (p, QvtesselAudioProcessor::presetModifiedTimer);
        };

        setNormalised (p, ParamIndex::delayFeedback, 0.3f);
        if (tickBeforeTheLoad)
            p.markPresetAfterChanges();
        p.setPendingState (road.state ("Loaded", 0.6f));
        road.run (4);
        ASSERT_EQ (p.presetName.toString(), "Loaded");
        markDue();
        EXPECT_EQ (p.presetName.toString(), "Loaded");

        // The counterpart: a change after the load does get its star, which shows that the check
        // above did not pass merely because marking had stopped working.
        setNormalised (p, ParamIndex::delayFeedback, 0.9f);
        markDue();
        EXPECT_EQ (p.presetName.toString(), "Loaded*");
    }
}
