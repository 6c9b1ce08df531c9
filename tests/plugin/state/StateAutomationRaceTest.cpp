// A state's door racing automation from another thread while the audio thread plays: once both have
// settled and the blocks have switched, the engine holds every parameter's value, whatever the order the
// threads ran in. The automating thread is starved of processor time (the lowest priority, with every core
// kept busy), as a host's or an editor's thread is on a loaded machine, and moves every parameter the door
// stores, so wherever the scheduler stops it or the audio thread, its changes race the door and the switch.
#include "StateRoadFixture.h"
#include "support/EngineValues.h"
#include "support/HeldDoor.h"
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <random>
#include <thread>

using namespace qvtest;

namespace
{
    /** Threads that keep every core busy until they go. */
    struct BusyCores
    {
        BusyCores()
        {
            for (unsigned i = 0; i < juce::jmax (2u, std::thread::hardware_concurrency()); ++i)
                threads.emplace_back ([this] { while (! stop.load()) {} });
        }

        ~BusyCores()
        {
            stop.store (true);
            for (auto& t : threads)
                t.join();
        }

        std::atomic<bool> stop { false };
        std::vector<std::thread> threads;
    };

    /** Blocks of silence, back to back, on a thread of their own. */
    struct AudioThread
    {
        explicit AudioThread (QvtesselAudioProcessor& processor) : p (processor)
        {
            thread = std::thread ([this]
            {
                auto b = constantBuffer (3, 64, 0.0f);
                juce::MidiBuffer midi;
                while (! stop.load())
                {
                    p.processBlock (b, midi);
                    blocks.fetch_add (1);
                }
            });
        }

        ~AudioThread()
        {
            stop.store (true);
            thread.join();
        }

        /** Waits until n more blocks have started and ended. */
        bool waitForBlocks (int n)
        {
            const auto target = blocks.load() + n + 1;
            return waitUntil ([this, target] { return blocks.load() >= target; });
        }

        QvtesselAudioProcessor& p;
        std::atomic<bool> stop { false };
        std::atomic<long> blocks { 0 };
        std::thread thread;
    };
}

TEST (ConcurrentStateRoad, TheEngineHoldsEveryParameterAfterADoorRacesStarvedAutomation)
{
#if defined (__SANITIZE_THREAD__)
    constexpr int rounds = 100;   // enough for the race detector; the rounds are what find the fault
#else
    constexpr int rounds = 800;
#endif
    QvtesselAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    const auto& ids = p.getParameterIds();
    auto& parameters = p.getParameters();
    const int bypass = ids.indexOf ("master_byp");

    BusyCores busy;
    AudioThread audio (p);
    std::atomic<bool> automating { false }, automationIdle { true }, quit { false };
    std::thread automation ([&]
    {
        setpriority (PRIO_PROCESS, (id_t) syscall (SYS_gettid), 19);
        std::mt19937 random (7);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        while (! quit.load())
        {
            if (! automating.load())
            {
                automationIdle.store (true);
                std::this_thread::yield();
                continue;
            }
            automationIdle.store (false);
            for (int i = 0; i < parameters.size() && automating.load(); ++i)
                if (i != bypass)
                    parameters[i]->setValueNotifyingHost (value (random));
        }
    });

    int unfollowedRounds = 0;
    juce::StringArray firstUnfollowed;
    for (int round = 0; round < rounds; ++round)
    {
        automating.store (true);
        auto next = std::make_unique<juce::XmlElement> (p.createStateXml());
        for (int i = 0; i < ids.size(); ++i)
            if (i != bypass)
                next->setAttribute (ids[i], p.getParameterByIndex (i) == 0.0f ? 0.5 : 0.0);
        ASSERT_TRUE (p.setPendingState (std::move (next)).wasOk());

        // The automation stops once the blocks have begun to switch: its last changes may come as the
        // switch routes.
        ASSERT_TRUE (waitUntil ([&p] { return ! p.isSoundAhead(); })) << "round " << round;
        automating.store (false);
        ASSERT_TRUE (waitUntil ([&] { return automationIdle.load(); }));
        ASSERT_TRUE (audio.waitForBlocks (2));

        const auto unfollowed = unfollowedParameters (p);
        if (! unfollowed.isEmpty() && unfollowedRounds++ == 0)
            firstUnfollowed = unfollowed;
    }
    quit.store (true);
    automation.join();

    EXPECT_EQ (unfollowedRounds, 0) << "of " << rounds << " rounds; first: " << firstUnfollowed.joinIntoString (", ");
}

// Two doors: the second still stores its values when the first's fade-out reaches silence. The output
// stays silent until it has closed, then the engine switches to it, the newest state, whole: one dip, and
// nothing of a mix of the two states heard. Past 100 ms of audio the silence no longer waits.
TEST (ConcurrentStateRoad, TheSilenceWaitsForADoorStillStoring)
{
    for (const bool pastTheBound : { false, true })
    {
        SCOPED_TRACE (pastTheBound ? "held past 100 ms of audio" : "held within 100 ms of audio");
        StateRoad road;
        auto& p = road.p;
        auto first = road.state ("First", 0.25f);
        auto second = road.state ("Second", 0.75f);
        second->setAttribute ("amp_vol", 0.2);   // stored after the feedback: the door is held there

        HeldDoor held (p, "amp_vol");
        ASSERT_TRUE (p.setPendingState (std::move (first)).wasOk());
        ASSERT_TRUE (held.enter (std::move (second)));
        EXPECT_FLOAT_EQ (p.getParameterByIndex (ParamIndex::delayFeedback), 0.75f) << "the second door is under way";

        // The first's fade-out, then silence while the second door stores: within the bound the silence
        // lasts; past it, the blocks switch to the values as they are and fade in.
        const int bound = (int) (0.1 * road.rate);
        const auto out = road.call (road.steps + bound + (pastTheBound ? 4 * road.block : -road.block), road.block);
        road.expectFade ({ out.begin(), out.begin() + road.steps }, false);
        StateRoad::expectSilent ({ out.begin() + road.steps, out.begin() + road.steps + juce::jmin (bound, (int) out.size() - road.steps) },
                                "waiting for the door");
        EXPECT_EQ (p.isSoundAhead(), ! pastTheBound);
        EXPECT_EQ (road.engineFeedback(), pastTheBound ? StateRoad::engineFeedbackFor (0.75f) : 0.5f)
            << "the engine sounds the state before until it switches";
        if (pastTheBound)
            EXPECT_GT (out.back(), 0.0f) << "faded in";

        held.letGo();
        held.door.join();
        const auto after = road.run (4 * road.steps / road.block + 4);
        EXPECT_EQ (after.back(), 0.5f);
        EXPECT_FALSE (p.isSoundAhead());
        EXPECT_EQ (road.engineFeedback(), StateRoad::engineFeedbackFor (0.75f));
        EXPECT_EQ (*p.getMainEngine().getAmpParams().getStoredValue ("amp_vol"), p.getParameterByIndex (p.getParameterIds().indexOf ("amp_vol")));
    }
}
