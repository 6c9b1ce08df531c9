// A state set on the built VST3 through JUCE's own hosting right before the host renders (an audio editor
// applying the effect, a bounce, a freeze), or set again while it plays: what the host renders.
#include "PluginHost.h"
#include "HostStateRoad.h"
#include "support/MessagePump.h"
#include "support/RenderMeasures.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int block = 8192;   // an audio editor's cadence
    constexpr int loadAt = 12 * block;

    /** What every render here plays: 10 s of tone bursts. */
    const juce::AudioBuffer<float>& input()
    {
        static const auto buffer = []
        {
            const auto bursts = qvtest::toneBursts (rate, 10.0);
            juce::AudioBuffer<float> b (2, bursts.length());
            b.copyFrom (0, 0, bursts.left.data(), bursts.length());
            b.copyFrom (1, 0, bursts.right.data(), bursts.length());
            return b;
        }();
        return buffer;
    }

    qvtest::StereoView view (const juce::AudioBuffer<float>& b)
    {
        return { b.getReadPointer (0), b.getReadPointer (1), b.getNumSamples() };
    }

    /** The samples of b from start up to end. */
    juce::AudioBuffer<float> part (const juce::AudioBuffer<float>& b, int start, int end)
    {
        juce::AudioBuffer<float> p (b.getNumChannels(), end - start);
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            p.copyFrom (ch, 0, b, ch, start, end - start);
        return p;
    }

    std::unique_ptr<juce::AudioPluginInstance> load (bool offline)
    {
        juce::String error;
        auto plugin = qvhost::loadVst3 (juce::File (QV_VST3_BUNDLE), rate, block, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin != nullptr)
            plugin->setNonRealtime (offline);   // the process mode the host sets up when it prepares
        return plugin;
    }

    /** A state with clear echoes, unlike the defaults: more feedback, more of the delay in the mix. */
    struct EchoState
    {
        EchoState() : source (load (false))
        {
            if (source == nullptr)
                return;
            for (const auto& [id, value] : { std::pair { "simpl_fb", 0.75f }, { "master_mix", 0.8f } })
                EXPECT_TRUE (qvhost::setParameter (*source, id, value)) << id;
            qvtest::dispatchPendingMessages();
            source->getStateInformation (saved);
        }

        void setOn (juce::AudioPluginInstance& plugin) const { plugin.setStateInformation (saved.getData(), (int) saved.getSize()); }

        std::unique_ptr<juce::AudioPluginInstance> source;
        juce::MemoryBlock saved;
    };

    /** An instance that had the state before it was prepared: set, the rest of it applied on the plug-in's
        own message thread and the timers that follow fired, and only then prepared. */
    std::unique_ptr<juce::AudioPluginInstance> loadWithStateFirst (const EchoState& state, bool offline)
    {
        auto plugin = load (offline);
        if (plugin == nullptr)
            return nullptr;
        state.setOn (*plugin);
        EXPECT_EQ (qvtest::parametersUnlike (*plugin, *state.source), "") << "the reference's parameters";
        EXPECT_TRUE (qvhost::pumpUntilPluginTimersDue (*plugin));
        plugin->prepareToPlay (rate, block);
        return plugin;
    }

    void printFigures (const std::string& what, double differing, double silent, int length)
    {
        std::printf ("[ figures  ] %s: %.1f ms of %.0f ms differ from the reference, %.1f ms silent where it sounds\n",
                     what.c_str(), differing, qvtest::toMs (length, rate), silent);
    }

    /** The frames in which a and b differ at all, on either channel. */
    int framesDiffering (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        int differing = std::abs (a.getNumSamples() - b.getNumSamples());
        for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
            if (a.getSample (0, i) != b.getSample (0, i) || a.getSample (1, i) != b.getSample (1, i))
                ++differing;
        return differing;
    }
}

// The host prepares the plug-in, sets a state and renders at once, offline or in real time: nothing was
// heard since the preparation, so the render is that of an instance that had the state first, sample for
// sample.
TEST (Vst3StateLoad, AStateSetBeforeTheFirstBlockIsRenderedAtOnce)
{
    const EchoState state;
    ASSERT_NE (state.source, nullptr);
    auto defaults = load (false);
    ASSERT_NE (defaults, nullptr);
    defaults->prepareToPlay (rate, block);
    const auto plain = qvhost::render (*defaults, input(), block);
    defaults->releaseResources();

    for (const bool offline : { true, false })
    {
        SCOPED_TRACE (offline ? "offline" : "real-time");
        auto reference = loadWithStateFirst (state, offline);
        ASSERT_NE (reference, nullptr);
        const auto expected = qvhost::render (*reference, input(), block);
        reference->releaseResources();
        // Else the comparison says nothing: the reference plays the bursts through, unlike the defaults.
        ASSERT_LE (qvtest::silentWhereSoundingMs (view (expected), view (input()), rate), 35.0) << "the reference is silent where the bursts play";
        ASSERT_GT (qvtest::differingMs (view (plain), view (expected), rate), 1000.0) << "the state sounds like the defaults";

        auto plugin = load (offline);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, block);
        state.setOn (*plugin);
        const auto rendered = qvhost::render (*plugin, input(), block);
        plugin->releaseResources();

        const int differing = framesDiffering (rendered, expected);
        const double silent = qvtest::silentWhereSoundingMs (view (rendered), view (expected), rate);
        std::printf ("[ figures  ] %s: %d of %d frames differ from the reference, %.1f ms silent where it sounds\n",
                     offline ? "VST3 offline" : "VST3 real-time", differing, expected.getNumSamples(), silent);
        EXPECT_EQ (differing, 0);
    }
}

// A host that sets the state the plug-in holds while it plays (a project reloaded, an undo to where it
// was): nothing changes, and the output does not fade.
TEST (Vst3StateLoad, AStateEqualToTheOneHeldChangesNothingWhilePlaying)
{
    const EchoState state;
    ASSERT_NE (state.source, nullptr);
    auto loaded = loadWithStateFirst (state, false);
    auto untouched = loadWithStateFirst (state, false);
    ASSERT_NE (loaded, nullptr);
    ASSERT_NE (untouched, nullptr);

    const auto before = part (input(), 0, loadAt), after = part (input(), loadAt, input().getNumSamples());
    qvhost::render (*loaded, before, block);
    qvhost::render (*untouched, before, block);

    juce::MemoryBlock held;
    loaded->getStateInformation (held);
    loaded->setStateInformation (held.getData(), (int) held.getSize());
    const auto rendered = qvhost::render (*loaded, after, block);
    const auto expected = qvhost::render (*untouched, after, block);
    loaded->releaseResources();
    untouched->releaseResources();
    ASSERT_LE (qvtest::silentWhereSoundingMs (view (expected), view (after), rate), 1.0) << "the bursts never reached the output";

    const double differing = qvtest::differingMs (view (rendered), view (expected), rate);
    printFigures ("VST3, the state held set while playing", differing,
                  qvtest::silentWhereSoundingMs (view (rendered), view (expected), rate), expected.getNumSamples());
    EXPECT_EQ (differing, 0.0);
}
