// A chunk set on the built legacy-interface plug-in right before a host renders (an audio editor applying
// the effect, a bounce, a freeze), or while it renders offline: the host renders the new state at once,
// without the gap of silence a state applied later on the plug-in's own message thread leaves.
#include "Vst2TestPlugin.h"
#include "HostParentWindow.h"
#include "../support/RenderMeasures.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <functional>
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

    /** Plays in through p block by block, as fast as the plug-in allows, running beforeCall (the call's
        index) before each call; the side chain is silent. Tells the longest call in longestCallMs. */
    Stereo render (LoadedPlugin& p, StereoView in, const std::function<void (int)>& beforeCall, double& longestCallMs)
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
            beforeCall (start / block);
            const auto started = std::chrono::steady_clock::now();
            p.effect->processReplacing (p.effect, inputs, outputs, n);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
            longestCallMs = std::max (longestCallMs, took.count());
        }
        return out;
    }

    Stereo render (LoadedPlugin& p, StereoView in)
    {
        double longestCallMs = 0.0;
        return render (p, in, [] (int) {}, longestCallMs);
    }

    /** A state with clear echoes, unlike the defaults: more feedback, more of the delay in the mix. The
        instance it is made in holds it, so another instance's parameters show when it has applied it. */
    struct EchoState
    {
        explicit EchoState (float feedback = 0.75f, float mix = 0.8f)
        {
            source.dispatch (effOpen);
            for (const auto& [name, value] : { std::pair { "Delay FB", feedback }, { "Master Mix", mix } })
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

    /** The render above on a thread of its own, while meanwhile() runs on the calling thread. */
    Stereo renderOnAThread (LoadedPlugin& p, StereoView in, double& longestCallMs, const std::function<void (int)>& beforeCall,
                            const std::function<void()>& meanwhile)
    {
        Stereo out;
        std::thread audio ([&] { out = render (p, in, beforeCall, longestCallMs); });
        meanwhile();
        audio.join();
        return out;
    }

    /** Waits on the calling thread until flag is set. */
    void waitForFlag (const std::atomic<bool>& flag)
    {
        while (! flag)
            std::this_thread::yield();
    }

    /** The road's bound on any wait for the plug-in's message thread: a call that took this long waited it out. */
    constexpr double boundMs = 500.0;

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

// Two chunks set from two host threads about 1 ms apart while the host renders offline on a third: the render
// waits for the newer in turn, never for the road's bound, and goes on with its fade-in, also where the host
// takes its time over each parameter change it hears of.
TEST (Vst2StateLoad, TwoChunksFromTwoThreadsDuringAnOfflineRenderAreWaitedForInTurn)
{
    EchoState first, second (0.5f, 0.6f);

    for (const int automateMicroseconds : { 0, 100 })
    {
        SCOPED_TRACE (automateMicroseconds == 0 ? "a host that hears of a change at once" : "a host that takes 0.1 ms a change");
        LoadedPlugin p;
        p.processLevel = kVstProcessLevelOffline;
        p.automateMicroseconds = automateMicroseconds;
        p.dispatch (effOpen);
        p.prepare ((float) rate, block);
        render (p, input().upTo (loadAt));

        // Once two calls have run, the render starts its third only when the first chunk has been set; the
        // second follows 1 ms after the first, while the render waits for the first or while it is being
        // applied.
        double longestCallMs = 0.0;
        std::atomic<bool> twoCalls { false }, firstSet { false };
        const auto after = renderOnAThread (p, input().from (loadAt), longestCallMs,
                                            [&] (int call) { if (call == 2) { twoCalls = true; waitForFlag (firstSet); } },
                                            [&]
        {
            waitForFlag (twoCalls);
            std::thread one ([&] { p.setChunk (first.chunk); firstSet = true; });
            std::thread two ([&]
            {
                waitForFlag (firstSet);
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
                p.setChunk (second.chunk);
            });
            one.join();
            two.join();
        });
        EXPECT_TRUE (waitForParametersOf (p, second.source)) << "the newer chunk never applied";
        p.dispatch (effMainsChanged, 0, 0);

        // The echoes each application clears are the tested instance's alone, so silence is measured where
        // the bursts play.
        const double silent = silentWhereSoundingMs (after.view(), input().from (loadAt), rate);
        std::printf ("[ figures  ] two chunks during an offline render (automate %d us): %.1f ms of %.0f ms silent where the bursts play, longest call %.1f ms\n",
                     automateMicroseconds, silent, qvtest::toMs (after.length(), rate), longestCallMs);
        EXPECT_LE (silent, 65.0);
        EXPECT_LT (longestCallMs, 0.9 * boundMs) << "a call waited out the road's bound";
    }
}

// With the editor open, the host's thread is the plug-in's message thread. A host whose thread waits for a
// worker that prepares, sets a chunk and renders, idling nothing meanwhile: the chunk's door waits out the
// road's bound once, and the render plays on in the state held, never silent past the fades; the state is
// applied once the host idles again. Likewise a chunk set from the host's thread while another renders
// offline: the render's wait ends at the bound and it fades straight back in.
TEST (Vst2StateLoadWindow, AChunkWithTheEditorOpenAndTheHostThreadBusyLeavesNoSilence)
{
    HostParentWindow parent (1000, 500);
    if (! parent.isOpen())
        GTEST_SKIP() << "needs an X display to open the editor on (the test command runs the tests under Xvfb)";

    EchoState state;
    const struct { const char* what; int level; bool chunkFromTheWorker; } cases[] = {
        { "the worker sets the chunk, offline", kVstProcessLevelOffline, true },
        { "the worker sets the chunk, real time", kVstProcessLevelRealtime, true },
        { "the host's thread sets the chunk, offline", kVstProcessLevelOffline, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LoadedPlugin p;
        p.processLevel = c.level;
        p.dispatch (effOpen);
        ERect* rect = nullptr;
        p.dispatch (effEditGetRect, 0, 0, &rect);
        ASSERT_EQ (p.dispatch (effEditOpen, 0, 0, parent.handle()), 1);
        p.dispatch (effEditIdle);

        Stereo rendered;
        double doorMs = 0.0, longestCallMs = 0.0;
        const auto setChunk = [&]
        {
            const auto started = std::chrono::steady_clock::now();
            p.setChunk (state.chunk);
            doorMs = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count();
        };
        if (c.chunkFromTheWorker)
        {
            std::thread worker ([&]
            {
                p.prepare ((float) rate, block);
                setChunk();
                rendered = render (p, input(), [] (int) {}, longestCallMs);
            });
            worker.join();   // the host's thread idles nothing meanwhile
        }
        else
        {
            // Once two calls have run, the render starts its third only when the chunk has been set; the
            // host's thread then waits.
            p.prepare ((float) rate, block);
            std::atomic<bool> twoCalls { false }, set { false };
            rendered = renderOnAThread (p, input(), longestCallMs,
                                        [&] (int call) { if (call == 2) { twoCalls = true; waitForFlag (set); } },
                                        [&] { waitForFlag (twoCalls); setChunk(); set = true; });
        }

        // The host idles again: the state is applied.
        EXPECT_TRUE (waitForParametersOf (p, state.source, [&] { p.dispatch (effEditIdle); })) << "never applied once the host idled";
        p.dispatch (effEditClose);
        p.dispatch (effMainsChanged, 0, 0);

        const double silent = silentWhereSoundingMs (rendered.view(), input(), rate);
        std::printf ("[ figures  ] editor open, %s: %.1f ms of %.0f ms silent where the input sounds, the chunk's call %.1f ms, longest block %.1f ms\n",
                     c.what, silent, qvtest::toMs (rendered.length(), rate), doorMs, longestCallMs);
        EXPECT_LE (silent, 65.0);
    }
}
