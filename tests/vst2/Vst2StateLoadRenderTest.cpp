// A chunk set on the built legacy-interface plug-in right before a host renders (an audio editor applying
// the effect, a bounce, a freeze), or while it renders offline: the host renders the new state at once,
// without the gap of silence a state applied later on the plug-in's own message thread leaves.
#include "Vst2TestPlugin.h"
#include "HostParentWindow.h"
#include "../support/RenderMeasures.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

using namespace qvtest::vst2;
using qvtest::differingMs;
using qvtest::silentWhereSoundingMs;
using qvtest::Stereo;
using qvtest::StereoView;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int block = 8192;           // an audio editor's cadence
    constexpr int loadAt = 12 * block;    // a load within a render: 2.05 s in, in a burst

    /** What every render here plays: 10 s of tone bursts. */
    StereoView input()
    {
        static const Stereo bursts = qvtest::toneBursts (rate, 10.0);
        return bursts.view();
    }

    /** Plays in through p block by block, as fast as the plug-in allows; the side chain is silent. */
    Stereo render (LoadedPlugin& p, StereoView in)
    {
        Stereo out (in.length);
        std::vector<float> left (block), right (block), side (block, 0.0f);
        for (int start = 0; start < in.length; start += block)
        {
            const int n = std::min (block, in.length - start);
            std::copy (in.left + start, in.left + start + n, left.begin());
            std::copy (in.right + start, in.right + start + n, right.begin());
            float* inputs[] = { left.data(), right.data(), side.data() };
            float* outputs[] = { out.left.data() + start, out.right.data() + start };
            p.effect->processReplacing (p.effect, inputs, outputs, n);
        }
        return out;
    }

    /** A state with clear echoes, unlike the defaults: more feedback, more of the delay in the mix. The
        instance it is made in holds it, so another instance's parameters show when it has applied it. */
    struct EchoState
    {
        EchoState()
        {
            source.dispatch (effOpen);
            for (const auto& [name, value] : { std::pair { "Delay FB", 0.75f }, { "Master Mix", 0.8f } })
            {
                const int index = source.parameterIndex (name);
                EXPECT_GE (index, 0) << name;
                source.effect->setParameter (source.effect, std::max (index, 0), value);
            }
            chunk = source.getChunk();
        }

        LoadedPlugin source;
        std::vector<unsigned char> chunk;
    };

    /** Waits until every timer of 500 ms or less that any instance started before the call has fired.
        Every instance loaded from the file shares one copy of the framework, whose timers fire in the order
        they fall due, and the plug-in marks its preset modified ("*" after its name) 500 ms after a
        parameter change: a hidden instance of its own changes its spare parameter and waits for the mark. */
    bool waitForPluginTimersDue()
    {
        LoadedPlugin witness;
        witness.dispatch (effOpen);
        witness.effect->setParameter (witness.effect, witness.parameterIndex ("Dummy01"), 0.75f);
        return waitFor ([&] { return chunkText (witness.getChunk()).find ("presetName=\"Preset*\"") != std::string::npos; });
    }

    /** The render of an instance that had the state before it was prepared: the chunk set and applied on
        the plug-in's own message thread, the timers that follow an application fired, and only then
        prepared. */
    Stereo referenceRender (EchoState& state, int processLevel, StereoView in)
    {
        LoadedPlugin p;
        p.processLevel = processLevel;
        p.dispatch (effOpen);
        p.setChunk (state.chunk);
        EXPECT_TRUE (waitForParametersOf (p, state.source)) << "the reference never applied the state";
        EXPECT_TRUE (waitForPluginTimersDue());
        p.prepare ((float) rate, block);
        auto out = render (p, in);
        p.dispatch (effMainsChanged, 0, 0);
        return out;
    }

    struct Level
    {
        const char* name;
        int value;
    };
    const Level levels[] = { { "offline", kVstProcessLevelOffline }, { "real-time", kVstProcessLevelRealtime } };

    /** A render right after a load against the render of an instance that had the state first: at most
        the fade-in after a stop differs, and nothing falls silent where the reference sounds. */
    void expectAsIfAppliedFirst (const Stereo& rendered, const Stereo& reference, const std::string& what)
    {
        // Else the comparison says nothing: the reference plays the bursts through.
        ASSERT_LE (silentWhereSoundingMs (reference.view(), input(), rate), 35.0) << "the reference is silent where the bursts play";

        const double differing = differingMs (rendered.view(), reference.view(), rate);
        const double silent = silentWhereSoundingMs (rendered.view(), reference.view(), rate);
        std::printf ("[ figures  ] %s: %.1f ms of %.0f ms differ from the reference, %.1f ms silent where it sounds\n",
                     what.c_str(), differing, qvtest::toMs (reference.length(), rate), silent);
        EXPECT_LE (differing, 35.0);
        EXPECT_LE (silent, 1.0);
    }
}

// The host prepares the plug-in, sets a chunk and renders at once, offline or in real time.
TEST (Vst2StateLoad, AChunkSetBeforeTheFirstBlockIsRenderedAtOnce)
{
    EchoState state;
    LoadedPlugin defaults;
    defaults.dispatch (effOpen);
    defaults.prepare ((float) rate, block);
    const auto plain = render (defaults, input());

    for (const auto& level : levels)
    {
        SCOPED_TRACE (level.name);
        const auto reference = referenceRender (state, level.value, input());
        // The state sounds unlike the defaults, so a render that misses it differs.
        ASSERT_GT (differingMs (plain.view(), reference.view(), rate), 1000.0);

        LoadedPlugin p;
        p.processLevel = level.value;
        p.dispatch (effOpen);
        p.prepare ((float) rate, block);
        p.setChunk (state.chunk);
        const auto rendered = render (p, input());
        p.dispatch (effMainsChanged, 0, 0);

        expectAsIfAppliedFirst (rendered, reference, level.name);
    }
}

// With the editor open, the framework's wrapper makes the host's thread the plug-in's message thread, which
// runs the plug-in's messages only when the host calls effEditIdle. A chunk set from that thread, and a
// render at once on the host's audio thread while the host's thread goes on idling the editor.
TEST (Vst2StateLoadWindow, AChunkSetWithTheEditorOpenIsRenderedAtOnce)
{
    HostParentWindow parent (1000, 500);
    if (! parent.isOpen())
        GTEST_SKIP() << "needs an X display to open the editor on (the test command runs the tests under Xvfb)";

    EchoState state;
    for (const auto& level : levels)
    {
        SCOPED_TRACE (level.name);
        // Made while no editor is open: the plug-in's own message thread runs the reference's application.
        const auto reference = referenceRender (state, level.value, input());

        LoadedPlugin p;
        p.processLevel = level.value;
        p.dispatch (effOpen);
        p.prepare ((float) rate, block);
        ERect* rect = nullptr;
        p.dispatch (effEditGetRect, 0, 0, &rect);   // hosts size their window by it first
        ASSERT_EQ (p.dispatch (effEditOpen, 0, 0, parent.handle()), 1);
        p.dispatch (effEditIdle);

        p.setChunk (state.chunk);
        Stereo rendered;
        std::atomic<bool> done { false };
        std::thread audio ([&] { rendered = render (p, input()); done = true; });
        while (! done)
        {
            p.dispatch (effEditIdle);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));   // a host's idle cadence
        }
        audio.join();
        p.dispatch (effEditClose);
        p.dispatch (effMainsChanged, 0, 0);

        expectAsIfAppliedFirst (rendered, reference, std::string ("editor open, ") + level.name);
    }
}

// The host renders offline, sets a chunk between two blocks and renders on at once, with no re-preparation:
// the output fades out, the state is applied and the output fades back in, with no gap between. Silence is
// the measure: the echoes of what played before the load are the tested instance's alone.
TEST (Vst2StateLoad, AChunkSetDuringAnOfflineRenderLeavesNoGap)
{
    EchoState state;
    LoadedPlugin p;
    p.processLevel = kVstProcessLevelOffline;
    p.dispatch (effOpen);
    p.prepare ((float) rate, block);
    const auto before = render (p, input().upTo (loadAt));
    ASSERT_LE (silentWhereSoundingMs (before.view(), input().upTo (loadAt), rate), 1.0) << "the bursts never reached the output";

    p.setChunk (state.chunk);
    const auto after = render (p, input().from (loadAt));
    p.dispatch (effMainsChanged, 0, 0);

    // An instance that had the state first, fed the same input from the load on.
    const auto reference = referenceRender (state, kVstProcessLevelOffline, input().from (loadAt));
    ASSERT_LE (silentWhereSoundingMs (reference.view(), input().from (loadAt), rate), 35.0) << "the reference is silent where the bursts play";

    const double silent = silentWhereSoundingMs (after.view(), reference.view(), rate);
    std::printf ("[ figures  ] load during an offline render: %.1f ms of %.0f ms silent where the reference sounds\n",
                 silent, qvtest::toMs (after.length(), rate));
    EXPECT_LE (silent, 65.0);
}

// A host that sets the state the plug-in holds while it plays (a project reloaded, an undo to where it
// was): nothing changes, and the output does not fade.
TEST (Vst2StateLoad, AChunkEqualToTheStateHeldChangesNothingWhilePlaying)
{
    EchoState state;
    LoadedPlugin loaded, untouched;
    for (auto* p : { &loaded, &untouched })
    {
        p->dispatch (effOpen);
        p->setChunk (state.chunk);
        ASSERT_TRUE (waitForParametersOf (*p, state.source)) << "never applied";
    }
    ASSERT_TRUE (waitForPluginTimersDue());

    std::pair<Stereo, Stereo> renders;
    for (auto [p, out] : { std::pair { &loaded, &renders.first }, { &untouched, &renders.second } })
    {
        p->prepare ((float) rate, block);
        render (*p, input().upTo (loadAt));
        if (p == &loaded)
            p->setChunk (p->getChunk());
        *out = render (*p, input().from (loadAt));
        p->dispatch (effMainsChanged, 0, 0);
    }
    ASSERT_LE (silentWhereSoundingMs (renders.second.view(), input().from (loadAt), rate), 1.0) << "the bursts never reached the output";

    const double differing = differingMs (renders.first.view(), renders.second.view(), rate);
    const double silent = silentWhereSoundingMs (renders.first.view(), renders.second.view(), rate);
    std::printf ("[ figures  ] the state held, set while playing: %.1f ms of %.0f ms differ, %.1f ms silent where the other sounds\n",
                 differing, qvtest::toMs (renders.second.length(), rate), silent);
    EXPECT_EQ (differing, 0.0);
}
