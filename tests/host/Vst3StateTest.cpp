// Saves the state of the built VST3 in the test host and restores it into a second instance.
#include "PluginHost.h"
#include "HostStateRoad.h"
#include "plugin/params/ParamDefTable.h"
#include "support/HostileXml.h"
#include "support/StateTextCases.h"
#include "support/MessagePump.h"
#include "support/HostPlaySituations.h"
#include <gtest/gtest.h>
#include <cmath>
#include <mutex>
#include <thread>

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

    // The parameters are the state's when the call returns; the plug-in applies the rest on its own message
    // thread, and what it gives back is the state from the call on.
    EXPECT_EQ (qvtest::parametersUnlikeState (*target, text), "");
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
        it does unless the plug-in fades its output: the blocks fade it out for a state taken, switch the
        sound where it is silent and fade it back in, all on the audio thread. */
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

    /** Plays blocks until one passes unchanged, within 200 (a second at 48 kHz; a state's fades take 60 ms),
        so the fades of the state taken before have passed. Nothing but the blocks ends them. */
    bool playUntilUnchanged (juce::AudioPluginInstance& plugin)
    {
        for (int block = 0; block < 200; ++block)
            if (passesUnchanged (plugin))
                return true;
        return false;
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
        (saved from plugin): a refused state changes nothing, and the bypassed output never fades for it; a
        state taken shows by its preset name as soon as the call returns, and its fades pass with the
        blocks. */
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
                EXPECT_TRUE (qvhost::stateText (plugin).contains (named));
                ASSERT_TRUE (playUntilUnchanged (plugin));
            }
            else
            {
                EXPECT_TRUE (passesUnchanged (plugin));
                EXPECT_TRUE (stateDifferences (before, qvhost::stateText (plugin)).isEmpty());
            }
        }
    }

    using qvtest::HostPlay;

    /** Prepares plugin and plays it on a host audio thread, offline or in real time, until the thread
        goes. Returns once the output has been heard. */
    std::unique_ptr<qvtest::HostAudioThread> play (juce::AudioPluginInstance& plugin, HostPlay how)
    {
        plugin.setNonRealtime (how == HostPlay::offline);
        plugin.prepareToPlay (48000.0, 256);
        auto audio = std::make_unique<qvtest::HostAudioThread> (plugin, 256, how == HostPlay::realTime);
        EXPECT_TRUE (audio->pumpUntilBlocks (4));
        return audio;
    }

    /** Runs what follows a state's call for the situation: the blocks (a host that never called now
        prepares and plays in real time) until the state's fades have passed, calling meanwhile() after each
        message, then the plug-in's timers, its message thread's part of the state among them. */
    void runTheRoadAfterTheCall (juce::AudioPluginInstance& plugin, std::unique_ptr<qvtest::HostAudioThread>& audio,
                                 const std::function<void()>& meanwhile)
    {
        if (audio == nullptr)
            audio = play (plugin, HostPlay::realTime);
        EXPECT_TRUE (audio->pumpUntilBlocks (40, meanwhile));
        EXPECT_TRUE (qvhost::pumpUntilPluginTimersDue (plugin));
        EXPECT_TRUE (audio->pumpUntilBlocks (4));
        qvtest::dispatchPendingMessages();
    }
}

// A host that reads the parameters or the state back right after setting it (its own controls, an undo
// point, a project saved or a track duplicated right after a load) reads the state it set, from the call's
// return on, whether the host never called, plays or renders offline; the blocks that switch the sound and
// the plug-in's message thread that applies the rest of the state change nothing of it.
TEST (Vst3State, AStateSetIsReadBackAtOnceWithEveryParameter)
{
    auto source = load();
    ASSERT_NE (source, nullptr);
    const auto saved = scatteredSave (*source, 0.53f);
    const auto text = qvtest::withAttribute (qvhost::embeddedStateText (saved).toStdString(), "presetName", "Read back");
    const auto block = withEmbeddedText (saved, text);
    ASSERT_FALSE (block.isEmpty());

    for (const auto& s : qvtest::hostSituations)
    {
        SCOPED_TRACE (s.what);
        auto target = load();
        ASSERT_NE (target, nullptr);
        ASSERT_NE (qvtest::parametersUnlikeState (*target, text), "");
        auto audio = s.play == HostPlay::never ? nullptr : play (*target, s.play);

        target->setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (qvtest::parametersUnlikeState (*target, text), "") << "right after the call";
        EXPECT_TRUE (stateDifferences (text, qvhost::stateText (*target)).isEmpty()) << "right after the call";

        // Read over and over while the road runs; the first read that differs tells how.
        int reads = 0, readsUnlike = 0;
        juce::String firstUnlike;
        runTheRoadAfterTheCall (*target, audio, [&]
        {
            ++reads;
            auto unlike = qvtest::parametersUnlikeState (*target, text) + stateDifferences (text, qvhost::stateText (*target)).joinIntoString ("\n");
            if (unlike.isNotEmpty() && readsUnlike++ == 0)
                firstUnlike = "read " + juce::String (reads) + ":\n" + unlike;
        });
        EXPECT_EQ (readsUnlike, 0) << "of " << reads << " reads while the road ran; " << firstUnlike;
        EXPECT_EQ (qvtest::parametersUnlikeState (*target, text), "") << "once the road has run";
        const auto differences = stateDifferences (text, qvhost::stateText (*target));
        EXPECT_TRUE (differences.isEmpty()) << "once the road has run: " << differences.joinIntoString ("\n");
        audio.reset();
        target->releaseResources();
    }
}

namespace
{
    /** Every change of a parameter as the host holds it that the host's listeners hear of (JUCE's hosting
        passes the controller's performEdit on to them, as it does the values it takes from the controller
        with a state), with the thread it came on and whether the state's call had returned. */
    struct HeardChanges : juce::AudioProcessorParameter::Listener
    {
        explicit HeardChanges (juce::AudioPluginInstance& p) : plugin (p)
        {
            for (auto* parameter : plugin.getParameters())
                parameter->addListener (this);
        }

        ~HeardChanges() override
        {
            for (auto* parameter : plugin.getParameters())
                parameter->removeListener (this);
        }

        struct Change
        {
            int index;
            float value;
            std::thread::id thread;
            bool afterTheCall;
        };

        void parameterValueChanged (int index, float value) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            changes.push_back ({ index, value, std::this_thread::get_id(), returned.load() });
        }

        void parameterGestureChanged (int, bool) override {}

        std::vector<Change> take()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return std::exchange (changes, {});
        }

        juce::AudioPluginInstance& plugin;
        std::atomic<bool> returned { false };

    private:
        std::mutex mutex;
        std::vector<Change> changes;
    };
}

// The state's values reach the controller with the state, inside the host's call: the host's listeners
// hear of them there, on the calling thread, ending at the state's values, and hear of no change after the
// call while the blocks switch the sound and the plug-in's message thread applies the rest of the state.
// A change after the call would be an edit the controller performed: recorded as automation, or marking a
// project changed that the host has just loaded.
TEST (Vst3State, AStateSendsTheHostNoParameterChangeAfterItsCall)
{
    auto source = load();
    ASSERT_NE (source, nullptr);
    const auto saved = scatteredSave (*source, 0.61f);
    const auto text = qvhost::embeddedStateText (saved);

    for (const auto& s : qvtest::hostSituations)
    {
        SCOPED_TRACE (s.what);
        auto target = load();
        ASSERT_NE (target, nullptr);
        auto audio = s.play == HostPlay::never ? nullptr : play (*target, s.play);
        qvtest::dispatchPendingMessages();

        HeardChanges heard (*target);
        target->setStateInformation (saved.getData(), (int) saved.getSize());
        heard.returned = true;
        EXPECT_EQ (qvtest::parametersUnlikeState (*target, text), "") << "right after the call";
        const auto during = heard.take();

        std::vector<float> lastHeard ((size_t) ParamIndex::count, -1.0f);
        juce::String wrong;
        for (const auto& c : during)
        {
            if (! juce::isPositiveAndBelow (c.index, (int) ParamIndex::count))
                wrong << c.index << ": no such parameter\n";
            else
                lastHeard[(size_t) c.index] = c.value;
            if (c.thread != std::this_thread::get_id())
                wrong << c.index << ": on another thread\n";
        }
        for (int i = 0; i < ParamIndex::count; ++i)
            if (std::abs (lastHeard[(size_t) i] - target->getParameters()[i]->getValue()) > 1.0e-6f)
                wrong << i << ": heard last " << lastHeard[(size_t) i] << ", holds " << target->getParameters()[i]->getValue() << "\n";
        EXPECT_EQ (wrong, "") << "what the host's listeners heard during the call";

        runTheRoadAfterTheCall (*target, audio, [] {});
        juce::String after;
        for (const auto& c : heard.take())
            after << c.index << " = " << c.value << "\n";
        EXPECT_EQ (after, "") << "changes the host heard of after the call";
        EXPECT_EQ (qvtest::parametersUnlikeState (*target, text), "") << "once the road has run";
        audio.reset();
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
        // Refused, or a foreign element: nothing changes, and the output does not fade.
        EXPECT_TRUE (passesUnchanged (*plugin));
        EXPECT_TRUE (stateDifferences (before, qvhost::stateText (*plugin)).isEmpty());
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
    struct Loaded
    {
        std::string what;
        juce::String text;
        std::unique_ptr<juce::AudioPluginInstance> instance;
    };
    std::vector<Loaded> loaded;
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
        EXPECT_EQ (qvtest::parametersUnlikeState (*first, own), "");

        juce::MemoryBlock resaved;
        first->getStateInformation (resaved);
        const auto text = qvhost::embeddedStateText (resaved);
        EXPECT_LE (text.getNumBytesAsUTF8(), qvtest::stateTextCap);

        auto second = load();
        ASSERT_NE (second, nullptr);
        second->setStateInformation (resaved.getData(), (int) resaved.getSize());
        EXPECT_EQ (qvhost::stateText (*second), text);
        EXPECT_EQ (qvtest::parametersUnlikeState (*second, text), "");
        loaded.push_back ({ c.what, text, std::move (second) });
    }

    // The rest of each state has been applied on the plug-in's message thread once its timers are due.
    ASSERT_FALSE (loaded.empty());
    ASSERT_TRUE (qvhost::pumpUntilPluginTimersDue (*loaded.front().instance));
    for (auto& l : loaded)
    {
        SCOPED_TRACE (l.what);
        EXPECT_EQ (qvhost::stateText (*l.instance), l.text);
        EXPECT_EQ (qvtest::parametersUnlikeState (*l.instance, l.text), "");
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
    // the application of the state's rest closes. Each state pans the amp elsewhere, so that its values
    // show in that parameter.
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
    EXPECT_NE (lockedPan->getValue(), panBefore) << "the state's values, at once";
    ASSERT_EQ (locked->getBypassParameter()->getValue(), 1.0f);
    // The plug-in applies the rest of its states on its own message thread, which closes the window:
    // its later timers have fired once it has.
    ASSERT_TRUE (qvhost::pumpUntilPluginTimersDue (*locked));

    // The next state, out of the window, would switch the bypass off; the lock keeps it on, read at once
    // and once the rest of it has been applied.
    const float panApplied = lockedPan->getValue();
    const auto bypassOff = qvtest::withAttribute (lockedText, "master_byp", "0");
    const auto again = withEmbeddedText (saved, panTo (qvtest::withAttribute (bypassOff, "presetName", "again"), 0.5));
    locked->setStateInformation (again.getData(), (int) again.getSize());
    EXPECT_NE (lockedPan->getValue(), panApplied) << "the state's values, at once";
    EXPECT_EQ (locked->getBypassParameter()->getValue(), 1.0f);
    EXPECT_TRUE (qvhost::stateText (*locked).contains ("master_byp=\"1"));
    ASSERT_TRUE (qvhost::pumpUntilPluginTimersDue (*locked));
    EXPECT_EQ (locked->getBypassParameter()->getValue(), 1.0f);
    EXPECT_TRUE (qvhost::stateText (*locked).contains ("master_byp=\"1"));
}
