// A chunk set on the built legacy-interface plug-in right before a host renders (an audio editor applying
// the effect, a bounce, a freeze), or while it renders: the blocks themselves switch the sound to the new
// state, at once when nothing was heard yet, else between a fade-out and a fade-in, waiting for no other
// thread.
#include "Vst2TestPlugin.h"
#include "tools/common/HostParentWindow.h"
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
            p.timeInfo.samplePos += n;
        }
        return out;
    }

    Stereo render (LoadedPlugin& p, StereoView in)
    {
        double longestCallMs = 0.0;
        return render (p, in, [] (int) {}, longestCallMs);
    }

    /** A state saved from an instance with the delay's feedback and the master mix set: by default one with
        clear echoes, unlike the defaults (more feedback, more of the delay in the mix); with the mix at 0, a
        dry one, whose sound does not hang on what played before. The instance it is made in holds it, so
        another instance's parameters can be compared with it. */
    struct SavedState
    {
        explicit SavedState (float feedback = 0.75f, float mix = 0.8f)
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

    /** The render of an instance that had the state before it was prepared: the chunk set, the rest of it
        applied on the plug-in's own message thread and the timers that follow fired, and only then
        prepared. */
    Stereo referenceRender (SavedState& state, int processLevel, StereoView in)
    {
        LoadedPlugin p;
        p.processLevel = processLevel;
        p.dispatch (effOpen);
        p.setChunk (state.chunk);
        EXPECT_EQ (parametersUnlike (p, state.source), "") << "the reference's parameters";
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

    /** A call into the plug-in that took this long waited for something: nothing on the state road does. */
    constexpr double waitedMs = 100.0;

    /** The frames in which a and b differ at all, on either channel. */
    int framesDiffering (StereoView a, StereoView b)
    {
        int differing = std::abs (a.length - b.length);
        for (int i = 0; i < std::min (a.length, b.length); ++i)
            if (qvtest::differAt (a, b, i, 0.0f))
                ++differing;
        return differing;
    }

    /** A render right after a load against the render of an instance that had the state first: with
        nothing heard since the preparation, the state plays from the first sample, so not one sample
        differs. */
    void expectTheRenderOfTheStateAppliedFirst (const Stereo& rendered, const Stereo& reference, const std::string& what)
    {
        // Else the comparison says nothing: the reference plays the bursts through.
        ASSERT_LE (silentWhereSoundingMs (reference.view(), input(), rate), 35.0) << "the reference is silent where the bursts play";

        const int differing = framesDiffering (rendered.view(), reference.view());
        const double silent = silentWhereSoundingMs (rendered.view(), reference.view(), rate);
        std::printf ("[ figures  ] %s: %d of %d frames differ from the reference, %.1f ms silent where it sounds\n",
                     what.c_str(), differing, reference.length(), silent);
        EXPECT_EQ (differing, 0);
    }

    /** A render in which states were loaded, the newer of them dry, by frame handedBy, against the render of
        an instance that had the newer state first, from the first load on: silent for at most the fades and
        a block's rounding where the reference sounds, and the reference itself, sample for sample, once
        the fades after handedBy have passed (the newer state sounds). older, the render of the state
        before, shows that the comparison tells the two apart. Prints the figures for what. */
    void expectTheNewerStateSounds (StereoView rendered, const Stereo& reference, const Stereo& older, int handedBy,
                                    const std::string& what, const std::string& moreFigures = {})
    {
        const int fadesPassed = handedBy + (int) (0.065 * rate);
        ASSERT_LE (silentWhereSoundingMs (reference.view(), input().from (input().length - reference.length()), rate), 35.0)
            << "the reference is silent where the bursts play";
        ASSERT_GT (differingMs (older.view().from (fadesPassed), reference.view().from (fadesPassed), rate), 1000.0)
            << "the two states sound alike";

        const double silent = silentWhereSoundingMs (rendered, reference.view(), rate);
        int lastDiffering = -1;
        for (int i = 0; i < std::min (rendered.length, reference.length()); ++i)
            if (qvtest::differAt (rendered, reference.view(), i, 0.0f))
                lastDiffering = i;
        std::printf ("[ figures  ] %s: %.1f ms of %.0f ms silent where the reference sounds, the same as the reference "
                     "from %.1f ms on (the newer state in by %.1f ms)%s\n",
                     what.c_str(), silent, qvtest::toMs (rendered.length, rate), qvtest::toMs (lastDiffering + 1, rate),
                     qvtest::toMs (handedBy, rate), moreFigures.c_str());
        EXPECT_LE (silent, 65.0);
        EXPECT_EQ (framesDiffering (rendered.from (fadesPassed), reference.view().from (fadesPassed)), 0)
            << "the newer state does not sound once its fades have passed";
    }

    std::string callFigures (double doorMs, double longestCallMs)
    {
        char text[128];
        std::snprintf (text, sizeof (text), ", the chunk's call %.1f ms, longest block %.1f ms", doorMs, longestCallMs);
        return text;
    }
}

// The host prepares the plug-in, sets a chunk and renders at once, offline or in real time: nothing was
// heard since the preparation, so the render is that of an instance that had the state first, sample for
// sample.
TEST (Vst2StateLoad, AChunkSetBeforeTheFirstBlockIsRenderedAtOnce)
{
    SavedState state;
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

        expectTheRenderOfTheStateAppliedFirst (rendered, reference, level.name);
    }
}

// With the editor open, the framework's wrapper makes the host's thread the plug-in's message thread, which
// runs the plug-in's messages only when the host calls effEditIdle. A chunk set from that thread, and a
// render at once on the host's audio thread while the host's thread goes on idling the editor.
TEST (Vst2StateLoadWindow, AChunkSetWithTheEditorOpenIsRenderedAtOnce)
{
    qvcommon::HostParentWindow parent (1000, 500);
    if (! parent.isOpen())
        GTEST_SKIP() << "needs an X display to open the editor on (the test command runs the tests under Xvfb)";

    SavedState state;
    for (const auto& level : levels)
    {
        SCOPED_TRACE (level.name);
        // Made while no editor is open: the plug-in's own message thread applies the rest of the reference's state.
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

        expectTheRenderOfTheStateAppliedFirst (rendered, reference, std::string ("editor open, ") + level.name);
    }
}

// The host renders offline, sets a chunk between two blocks and renders on at once, with no re-preparation:
// the output fades out, the sound switches to the state and the output fades back in, with no gap between.
// Silence is the measure: the echoes of what played before the load are the tested instance's alone.
TEST (Vst2StateLoad, AChunkSetDuringAnOfflineRenderLeavesNoGap)
{
    SavedState state;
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
    SavedState state;
    LoadedPlugin loaded, untouched;
    for (auto* p : { &loaded, &untouched })
    {
        p->dispatch (effOpen);
        p->setChunk (state.chunk);
        ASSERT_EQ (parametersUnlike (*p, state.source), "");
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

// Two chunks set from two host threads about 1 ms apart while the host renders offline on a third: no call
// waits, and once the fades have passed the newer state is what sounds, also where the host takes its time
// over each parameter change it hears of.
TEST (Vst2StateLoad, TwoChunksFromTwoThreadsDuringAnOfflineRenderSoundTheNewerWithoutAWait)
{
    SavedState first, second (0.5f, 0.0f);
    const auto reference = referenceRender (second, kVstProcessLevelOffline, input().from (loadAt));
    const auto older = referenceRender (first, kVstProcessLevelOffline, input().from (loadAt));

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
        // second follows 1 ms after the first, while the render plays on. The render starts its fifth call
        // only when the second chunk has been set: it runs 340 ms ahead at most, and cannot end before.
        constexpr int secondBy = 4;
        double longestCallMs = 0.0;
        std::atomic<bool> twoCalls { false }, firstSet { false }, secondSet { false };
        const auto after = renderOnAThread (p, input().from (loadAt), longestCallMs,
                                            [&] (int call)
                                            {
                                                if (call == 2) { twoCalls = true; waitForFlag (firstSet); }
                                                if (call == secondBy) waitForFlag (secondSet);
                                            },
                                            [&]
        {
            waitForFlag (twoCalls);
            std::thread one ([&] { p.setChunk (first.chunk); firstSet = true; });
            std::thread two ([&]
            {
                waitForFlag (firstSet);
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
                p.setChunk (second.chunk);
                secondSet = true;
            });
            one.join();
            two.join();
        });
        EXPECT_EQ (parametersUnlike (p, second.source), "") << "the newer chunk's values";
        p.dispatch (effMainsChanged, 0, 0);

        char figures[64];
        std::snprintf (figures, sizeof (figures), ", longest call %.1f ms", longestCallMs);
        expectTheNewerStateSounds (after.view(), reference, older, secondBy * block,
                                   "two chunks during an offline render (automate " + std::to_string (automateMicroseconds) + " us)", figures);
        EXPECT_LT (longestCallMs, waitedMs) << "a call waited";
    }
}

// With the editor open, the host's thread is the plug-in's message thread. A host whose thread waits for a
// worker that prepares, sets a chunk and renders, idling nothing meanwhile: the chunk's call returns without
// the message thread, its values read back at once, and the render is of the state from its first sample
// (the figures tell how long the call and the longest block took). Likewise a chunk set from the host's
// thread while another renders offline: the sound switches within the render, after a fade. Only what is
// not sound waits for the host to idle again.
TEST (Vst2StateLoadWindow, AChunkWithTheEditorOpenAndTheHostThreadBusySoundsWithoutTheMessageThread)
{
    qvcommon::HostParentWindow parent (1000, 500);
    if (! parent.isOpen())
        GTEST_SKIP() << "needs an X display to open the editor on (the test command runs the tests under Xvfb)";

    // The worker's chunk comes before anything was heard: a state with echoes shows that they start
    // afresh. The host thread's comes within a render of the defaults: a dry state shows at once that it
    // sounds.
    SavedState state, dry (0.5f, 0.0f), defaults (0.5f, 0.5f);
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
        std::string unlikeAtOnce = "not read";
        auto& set = c.chunkFromTheWorker ? state : dry;
        const auto setChunk = [&]
        {
            const auto started = std::chrono::steady_clock::now();
            p.setChunk (set.chunk);
            doorMs = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count();
            unlikeAtOnce = parametersUnlike (p, set.source);
        };
        const int loadCall = c.chunkFromTheWorker ? 0 : 2;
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
            // host's thread then waits for the render.
            p.prepare ((float) rate, block);
            std::atomic<bool> twoCalls { false }, set { false };
            rendered = renderOnAThread (p, input(), longestCallMs,
                                        [&] (int call) { if (call == loadCall) { twoCalls = true; waitForFlag (set); } },
                                        [&] { waitForFlag (twoCalls); setChunk(); set = true; });
        }
        EXPECT_EQ (unlikeAtOnce, "") << "the parameters right after the chunk's call";

        // The host idles again: the rest of the state is applied, and nothing of what was read changes.
        EXPECT_TRUE (waitForPluginTimersDue ([&] { p.dispatch (effEditIdle); }));
        EXPECT_EQ (parametersUnlike (p, set.source), "") << "once the host idled";
        p.dispatch (effEditClose);
        p.dispatch (effMainsChanged, 0, 0);

        const auto what = std::string ("editor open, ") + c.what;
        const auto reference = referenceRender (set, c.level, input().from (loadCall * block));
        if (c.chunkFromTheWorker)
            expectTheRenderOfTheStateAppliedFirst (rendered, reference, what + callFigures (doorMs, longestCallMs));
        else
            expectTheNewerStateSounds (rendered.view().from (loadCall * block), reference,
                                       referenceRender (defaults, c.level, input().from (loadCall * block)), 0, what,
                                       callFigures (doorMs, longestCallMs));
    }
}

// An audio editor that keeps its instance (a realtime effect played again) suspends it, hands it its settings
// as a state, sets the rate and block, resumes it and renders from the start of its timeline again: the
// stream before is gone. With the same settings as the render before or with others, the render is that of
// a fresh instance given the state, from its first frame: nothing of the ringing echoes before, no fade.
TEST (Vst2StateLoad, AnAudioEditorsNextRenderIsThatOfAFreshInstance)
{
    SavedState ringing (0.75f, 0.8f), other (0.3f, 0.5f);
    for (auto* second : { &ringing, &other })
    {
        const std::string what = second == &ringing ? "an audio editor's next render, the same settings"
                                                     : "an audio editor's next render, other settings";
        SCOPED_TRACE (what);
        LoadedPlugin p;
        p.givesTime = true;
        p.timeInfo.sampleRate = rate;
        p.processLevel = kVstProcessLevelUser;
        p.dispatch (effOpen);
        p.setChunk (ringing.chunk);
        p.prepare ((float) rate, block);
        render (p, input());

        p.dispatch (effMainsChanged, 0, 0);
        p.setChunk (second->chunk);
        p.prepare ((float) rate, block);
        p.timeInfo.samplePos = 0.0;
        const auto again = render (p, input());

        LoadedPlugin fresh;
        fresh.givesTime = true;
        fresh.timeInfo.sampleRate = rate;
        fresh.processLevel = kVstProcessLevelUser;
        fresh.dispatch (effOpen);
        fresh.setChunk (second->chunk);
        fresh.prepare ((float) rate, block);
        expectTheRenderOfTheStateAppliedFirst (again, render (fresh, input()), what);
    }
}
