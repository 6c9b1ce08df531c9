// Saves the state of the built VST3 in the test host and restores it into a second instance.
#include "PluginHost.h"
#include "plugin/params/ParamDefTable.h"
#include "support/HostileXml.h"
#include "support/StateTextCases.h"
#include "support/MessagePump.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto plugin = qvhost::loadVst3 (juce::File (QV_VST3_BUNDLE), 48000.0, 256, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    /** The state of source once its automatable parameters are all moved off their defaults, from seed. */
    juce::MemoryBlock scatteredSave (juce::AudioPluginInstance& source, float seed)
    {
        int scattered = 0;
        for (auto* p : source.getParameters())
            if (dynamic_cast<juce::HostedAudioProcessorParameter*> (p) != nullptr && p->isAutomatable())
                p->setValueNotifyingHost (std::fmod (seed + 0.137f * (float) scattered++, 1.0f));
        qvtest::dispatchPendingMessages();
        juce::MemoryBlock saved;
        source.getStateInformation (saved);
        return saved;
    }

    /** Pumps the messages until the state handed over to plugin, which reference holds, has been applied:
        the application sets the parameters in their order, so once the last one holds reference's value
        (continuous, moved off its default), they all do. The state read back shows it from the hand-over. */
    bool pumpUntilAppliedAs (juce::AudioPluginInstance& plugin, juce::AudioPluginInstance& reference)
    {
        const auto& ours = plugin.getParameters();
        const auto& theirs = reference.getParameters();
        auto* last = ours[ParamIndex::count - 1];
        auto* expected = theirs[ParamIndex::count - 1];
        return qvtest::pumpUntil ([&] { return std::abs (last->getValue() - expected->getValue()) <= 1.0e-6f; });
    }

    /** The attributes in which two state texts differ; numbers may differ in their last digits only. */
    juce::StringArray stateDifferences (const juce::String& expected, const juce::String& actual)
    {
        auto a = juce::XmlDocument::parse (expected), b = juce::XmlDocument::parse (actual);
        if (a == nullptr || b == nullptr || a->getNumAttributes() != b->getNumAttributes())
            return { "whole element" };

        juce::StringArray differences;
        for (int i = 0; i < a->getNumAttributes(); ++i)
        {
            const auto va = a->getAttributeValue (i), vb = b->getAttributeValue (i);
            const bool numeric = va.containsOnly ("0123456789.-+e") && vb.containsOnly ("0123456789.-+e");
            const double tolerance = 1.0e-4 * juce::jmax (1.0, std::abs (va.getDoubleValue()));
            if (a->getAttributeName (i) != b->getAttributeName (i)
                || (va != vb && ! (numeric && std::abs (va.getDoubleValue() - vb.getDoubleValue()) <= tolerance)))
                differences.add (a->getAttributeName (i) + ": " + va.substring (0, 40) + " / " + vb.substring (0, 40));
        }
        if (a->getNumChildElements() != b->getNumChildElements())
            differences.add ("children");
        return differences;
    }
}

TEST (Vst3State, RoundTripsThroughTheHost)
{
    auto source = load();
    auto target = load();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    const auto& params = source->getParameters();
    int scattered = 0;
    for (auto* p : params)
        if (dynamic_cast<juce::HostedAudioProcessorParameter*> (p) != nullptr && p->isAutomatable())
            p->setValueNotifyingHost (std::fmod (0.41f + 0.137f * (float) scattered++, 1.0f));
    qvtest::dispatchPendingMessages();

    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    const auto text = qvhost::embeddedStateText (saved);
    ASSERT_TRUE (text.startsWith ("<QVTESSELFREE ")) << text.substring (0, 80);

    target->setStateInformation (saved.getData(), (int) saved.getSize());

    // The plug-in applies the state on its own message thread, 30 ms after the hand-over; what it gives
    // back is the state from the hand-over on.
    EXPECT_TRUE (pumpUntilAppliedAs (*target, *source)) << "never applied";
    juce::MemoryBlock restored;
    target->getStateInformation (restored);
    const auto differences = stateDifferences (text, qvhost::embeddedStateText (restored));
    EXPECT_TRUE (differences.isEmpty()) << differences.joinIntoString ("\n");
}

namespace
{
    /** What the host saved, with the plug-in's own block inside it replaced by one holding text. */
    juce::MemoryBlock withEmbeddedText (const juce::MemoryBlock& saved, const std::string& text)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        auto* e = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
        if (e == nullptr)
            return {};
        juce::MemoryBlock component;
        component.fromBase64Encoding (e->getAllSubText());
        const auto* bytes = static_cast<const unsigned char*> (component.getData());
        for (size_t i = 0; i + 8 < component.getSize(); ++i)
            if (bytes[i] == 0x56 && bytes[i + 1] == 0x43 && bytes[i + 2] == 0x32 && bytes[i + 3] == 0x21)
            {
                const auto end = i + 8 + juce::ByteOrder::littleEndianInt (bytes + i + 4) + 1;
                juce::MemoryOutputStream out;
                out.write (bytes, i);
                out.writeInt (0x21324356);
                out.writeInt ((int) text.size());
                out.write (text.data(), text.size());
                out.writeByte (0);
                out.write (bytes + end, component.getSize() - end);
                e->deleteAllTextElements();
                e->addTextElement (out.getMemoryBlock().toBase64Encoding());
                juce::MemoryBlock result;
                juce::AudioProcessor::copyXmlToBinary (*xml, result);
                return result;
            }
        return {};
    }
}

namespace
{
    /** Plays one block of a steady signal through the plug-in; true when it came out unchanged. Bypassed,
        it does unless the plug-in fades its output: it does so while a state handed over waits, and fades
        back in once the state has been taken on its message thread (applied or found foreign). */
    bool passesUnchanged (juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 256);
        buffer.clear();
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            buffer.setSample (0, i, 0.25f);
            buffer.setSample (1, i, -0.25f);
        }
        const juce::AudioBuffer<float> input (buffer);
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (buffer.getSample (ch, i) != input.getSample (ch, i))
                    return false;
        return true;
    }

    /** A plug-in prepared to play, bypassed. The bypass marks the preset modified, on a timer: this
        returns once it has, so the states compared afterwards are taken after it. */
    std::unique_ptr<juce::AudioPluginInstance> loadBypassed()
    {
        auto plugin = load();
        if (plugin == nullptr)
            return nullptr;
        plugin->prepareToPlay (48000.0, 256);
        plugin->getBypassParameter()->setValueNotifyingHost (1.0f);
        if (! qvtest::pumpUntil ([&] { return qvhost::stateText (*plugin).contains ("presetName=\"Preset*\""); }))
            ADD_FAILURE() << "the bypass never marked the preset modified";
        return plugin;
    }

    /** Hands each case's text over through the host's component state, in place of the plug-in's own
        (saved from plugin): a refused state never becomes pending (the bypassed output never fades) and
        changes nothing; a state taken shows by its preset name. */
    void expectEachTakenOrRefusedWhole (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& saved,
                                        const std::vector<qvtest::StateTextCase>& cases)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto before = qvhost::stateText (plugin);
            const auto block = withEmbeddedText (saved, c.text);
            ASSERT_FALSE (block.isEmpty());
            plugin.setStateInformation (block.getData(), (int) block.getSize());

            if (c.accepted)
            {
                const auto named = "presetName=\"" + juce::String (c.presetName) + "\"";
                EXPECT_TRUE (qvtest::pumpUntil ([&] { return qvhost::stateText (plugin).contains (named); }));
                ASSERT_TRUE (qvtest::pumpUntil ([&] { return passesUnchanged (plugin); }));
            }
            else
            {
                EXPECT_TRUE (passesUnchanged (plugin));
                EXPECT_TRUE (stateDifferences (before, qvhost::stateText (plugin)).isEmpty());
            }
        }
    }
}

// A host that reads the state back right after setting it (an undo point, a project saved or a track
// duplicated right after a load) gets the state it set, at once and on until the plug-in has applied it on
// its own message thread, whether the host plays meanwhile or not; the parameters follow the application.
TEST (Vst3State, AStateSetIsReadBackAtOnce)
{
    auto source = load();
    ASSERT_NE (source, nullptr);
    const auto saved = scatteredSave (*source, 0.53f);
    const auto text = qvtest::withAttribute (qvhost::embeddedStateText (saved).toStdString(), "presetName", "Read back");
    const auto block = withEmbeddedText (saved, text);
    ASSERT_FALSE (block.isEmpty());
    auto* sourceLast = source->getParameters()[ParamIndex::count - 1];

    for (const bool playing : { false, true })
    {
        SCOPED_TRACE (playing ? "a host playing" : "a host that does not play");
        auto target = playing ? loadBypassed() : load();
        ASSERT_NE (target, nullptr);
        // The application sets the parameters in their order: the last one shows that it has ended.
        auto* last = target->getParameters()[ParamIndex::count - 1];
        const float lastBefore = last->getValue();
        ASSERT_NE (lastBefore, sourceLast->getValue());

        target->setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_TRUE (stateDifferences (text, qvhost::stateText (*target)).isEmpty()) << "at once";

        // Until the parameters show the application, every read back is the state set.
        int reads = 0;
        const bool applied = qvtest::pumpUntil ([&]
        {
            if (playing)
                passesUnchanged (*target);
            const bool parametersApplied = last->getValue() != lastBefore;
            const auto differences = stateDifferences (text, qvhost::stateText (*target));
            EXPECT_TRUE (differences.isEmpty()) << "read " << ++reads << ": " << differences.joinIntoString ("\n");
            return parametersApplied;
        });
        ASSERT_TRUE (applied);
        EXPECT_NEAR (last->getValue(), sourceLast->getValue(), 1.0e-6f);
        EXPECT_TRUE (stateDifferences (text, qvhost::stateText (*target)).isEmpty()) << "once applied";
        if (playing)
            target->releaseResources();
    }
}

// Hostile state text handed through the host's component state: the plug-in refuses each without a
// change, and the host's process survives them all.
TEST (Vst3State, HostileStateTextChangesNothing)
{
    auto plugin = loadBypassed();
    ASSERT_NE (plugin, nullptr);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    const auto before = qvhost::embeddedStateText (saved);
    ASSERT_TRUE (before.startsWith ("<QVTESSELFREE "));

    for (const auto& c : qvtest::hostileXmlCases())
    {
        SCOPED_TRACE (c.what);
        const auto hostile = withEmbeddedText (saved, c.text);
        ASSERT_FALSE (hostile.isEmpty());
        plugin->setStateInformation (hostile.getData(), (int) hostile.getSize());
        // Checked once no state waits any more: a text that got as far as a waiting state has had its turn.
        const bool settled = qvtest::pumpUntil ([&] { return passesUnchanged (*plugin); });
        EXPECT_TRUE (stateDifferences (before, qvhost::stateText (*plugin)).isEmpty());
        ASSERT_TRUE (settled);
    }
    plugin->releaseResources();
}

// Texts at and beyond their caps, and other encodings, through the host's component state: a refused
// state changes nothing; the valid state after it is taken.
TEST (Vst3State, TextsBeyondTheirCapsAreRefusedWhole)
{
    auto plugin = loadBypassed();
    ASSERT_NE (plugin, nullptr);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    expectEachTakenOrRefusedWhole (*plugin, saved, qvtest::stateTextCases (qvhost::embeddedStateText (saved).toStdString()));
    plugin->releaseResources();
}

// A zero byte within the text the plug-in's block states refuses the state whole, whatever stands
// before it; the host's own data after the block is no part of the text.
TEST (Vst3State, AZeroByteWithinTheStatedTextIsRefusedWhole)
{
    auto plugin = loadBypassed();
    ASSERT_NE (plugin, nullptr);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    expectEachTakenOrRefusedWhole (*plugin, saved, qvtest::zeroByteCases (qvhost::embeddedStateText (saved).toStdString()));
    plugin->releaseResources();
}

// Whatever the host's door takes, the plug-in saves within the whole-state cap, and a fresh instance
// takes that save back: the same parameters and the same state again. Over every accepted case,
// from a state whose parameters are all moved off their defaults.
TEST (Vst3State, EveryStateTakenSavesAndLoadsIntoAFreshInstance)
{
    auto source = load();
    ASSERT_NE (source, nullptr);
    const auto saved = scatteredSave (*source, 0.37f);
    const auto own = qvtest::withAttribute (qvhost::embeddedStateText (saved).toStdString(), "presetName", "own");

    auto cases = qvtest::stateTextCases (own);
    cases.insert (cases.begin(), { "the plug-in's own state", own, true, "own" });
    for (const auto& c : cases)
    {
        if (! c.accepted)
            continue;
        SCOPED_TRACE (c.what);
        auto first = load();
        ASSERT_NE (first, nullptr);
        const auto block = withEmbeddedText (saved, c.text);
        first->setStateInformation (block.getData(), (int) block.getSize());
        const auto named = "presetName=\"" + juce::String (c.presetName) + "\"";
        EXPECT_TRUE (qvhost::stateText (*first).contains (named));
        ASSERT_TRUE (pumpUntilAppliedAs (*first, *source)) << "never applied";

        juce::MemoryBlock resaved;
        first->getStateInformation (resaved);
        const auto text = qvhost::embeddedStateText (resaved);
        EXPECT_LE (text.getNumBytesAsUTF8(), qvtest::stateTextCap);

        auto second = load();
        ASSERT_NE (second, nullptr);
        second->setStateInformation (resaved.getData(), (int) resaved.getSize());
        EXPECT_EQ (qvhost::stateText (*second), text);
        EXPECT_TRUE (pumpUntilAppliedAs (*second, *first));
        EXPECT_EQ (qvhost::stateText (*second), text);
        const auto& a = first->getParameters();
        const auto& b = second->getParameters();
        ASSERT_EQ (a.size(), b.size());
        for (int i = 0; i < a.size(); ++i)
            EXPECT_NEAR (b[i]->getValue(), a[i]->getValue(), 1.0e-6f) << a[i]->getName (64);
    }
}

// Hosts read the bypass right after they hand a state over, as the VST3 validator's "bypass persistence"
// check does (component state, then at once the controller's): it reads what the state gives it, and
// keeps its value where the master lock keeps it.
TEST (Vst3State, TheBypassReadsTheRestoredValueAtOnce)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    auto* bypass = plugin->getBypassParameter();
    bypass->setValueNotifyingHost (1.0f);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);

    bypass->setValueNotifyingHost (0.0f);
    plugin->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (bypass->getValue(), 1.0f);

    // A fresh instance takes the master lock from a state restored in its host-restore window, which
    // the application closes.
    // Each state pans the amp elsewhere, so its application shows in that parameter.
    ParamDefTable table;
    table.build();
    const auto panTo = [&table] (const std::string& text, double value)
    {
        return qvtest::withAttribute (text, table.getId (ParamIndex::ampPan).toStdString(), juce::String (value).toStdString());
    };
    auto locked = load();
    ASSERT_NE (locked, nullptr);
    auto* lockedPan = locked->getParameters()[ParamIndex::ampPan];
    const auto lockedText = panTo (qvtest::withAttribute (qvhost::embeddedStateText (saved).toStdString(), "masterlock", "1"), -0.5);
    const auto lockedState = withEmbeddedText (saved, lockedText);
    const float panBefore = lockedPan->getValue();
    locked->setStateInformation (lockedState.getData(), (int) lockedState.getSize());
    EXPECT_TRUE (qvhost::stateText (*locked).contains ("masterlock=\"1\""));
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return lockedPan->getValue() != panBefore; })) << "never applied";
    ASSERT_EQ (locked->getBypassParameter()->getValue(), 1.0f);
    // The plug-in applies its states on its own message thread, which may still be ending the application
    // (and the window) when the pan shows it: its later timers have fired once it has ended.
    ASSERT_TRUE (qvhost::pumpUntilPluginTimersDue (*locked));

    // The next state, out of the window, would switch the bypass off; the lock keeps it on, read at once
    // and after its application.
    const float panApplied = lockedPan->getValue();
    const auto bypassOff = qvtest::withAttribute (lockedText, "master_byp", "0");
    const auto again = withEmbeddedText (saved, panTo (qvtest::withAttribute (bypassOff, "presetName", "again"), 0.5));
    locked->setStateInformation (again.getData(), (int) again.getSize());
    EXPECT_EQ (locked->getBypassParameter()->getValue(), 1.0f);
    EXPECT_TRUE (qvhost::stateText (*locked).contains ("master_byp=\"1"));
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return lockedPan->getValue() != panApplied; })) << "never applied";
    EXPECT_EQ (locked->getBypassParameter()->getValue(), 1.0f);
    EXPECT_TRUE (qvhost::stateText (*locked).contains ("master_byp=\"1"));
}
