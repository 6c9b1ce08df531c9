// The latency the host is told follows the limiter the engine runs. Hosts activate the plug-in right after
// handing a state over and read its latency then: with nothing heard since the preparation before, the
// state's sound is switched to there, so prepareToPlay reports the state's latency. A state that came in
// while the host played keeps its fade through a re-preparation: the blocks switch it, and the tick tells
// the host its latency then.
#include "StateTestSupport.h"
#include "tests/support/LatencyLog.h"

using namespace qvtest;

namespace
{

    /** Plays blocks, then runs what the message thread's tick does with the latency they ran with. */
    void playBlocks (QvtesselAudioProcessor& p, int blocks)
    {
        auto buffer = constantBuffer (3, 64 * blocks, 0.1f);
        runBlocks (p, buffer, 64);
        runTick (p);
    }
}

TEST (StateLatency, TheLatencyFollowsTheLimiterTheEngineRuns)
{
    enum Door { host, preset };
    struct State { Door door; bool limiter; const char* tag; };
    struct Case
    {
        const char* what;
        bool limiterBefore, windowOpen, locked;
        std::vector<State> states, afterActivation;   // handed over in this order before and after prepareToPlay
        int atPrepare, applied;
        std::vector<int> announced;
        int blocksBeforePrepare = 0;   // after the states: one block of 64 is inside their fade-out
        bool played = false;           // the host played a block before the states
    };
    const State on { host, true, "QVTESSELFREE" }, off { host, false, "QVTESSELFREE" };
    const State presetOn { preset, true, "QVTESSELFREE" }, presetOff { preset, false, "QVTESSELFREE" };
    const Case cases[] = {
        { "limiter on", false, true, false, { on }, {}, 48, 48, { 48 } },
        { "limiter off, into an instance with it on", true, true, false, { off }, {}, 0, 0, { 0 } },
        { "replaced before activation", false, true, false, { on, presetOff }, {}, 0, 0, {} },
        { "replaced after activation", false, true, false, { on }, { presetOff }, 48, 0, { 48, 0 } },
        { "a foreign element", false, true, false, { { host, true, "OTHERPLUGIN" } }, {}, 0, 0, {} },
        { "a preset door into a master-locked instance", false, false, true, { presetOn }, {}, 0, 0, {} },
        { "a host door into a master-locked instance", false, true, true, { on }, {}, 48, 48, { 48 } },
        { "prepared again during the fade-out", false, true, false, { on }, {}, 0, 48, { 48 }, 1, true },
        { "prepared again right after the door, the host having played", false, true, false, { on }, {}, 0, 48, { 48 }, 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QvtesselAudioProcessor p;
        const int limiterIndex = p.getParameterIds().indexOf ("master_lim");
        setNormalised (p, limiterIndex, c.limiterBefore ? 1.0f : 0.0f);
        p.prepareToPlay (48000.0, 64);
        playBlocks (p, c.played ? 1 : 0);
        if (! c.windowOpen)
        {
            p.setPendingState (std::make_unique<juce::XmlElement> ("ANOTHERPLUGIN"));
            waitForState (p);
        }
        p.getUiState().setProperty ("masterlock", c.locked ? 1 : 0, nullptr);

        const auto handOver = [&p, limiterIndex] (const State& s)
        {
            QvtesselAudioProcessor donor;
            setNormalised (donor, limiterIndex, s.limiter ? 1.0f : 0.0f);
            auto saved = donor.createStateXml();
            saved.setTagName (s.tag);
            if (s.door == host)
            {
                const auto block = blockOf (saved);
                p.setStateInformation (block.getData(), (int) block.getSize());
            }
            else
            {
                p.setPendingState (std::make_unique<juce::XmlElement> (saved));
            }
        };

        qvtest::LatencyLog log;
        p.addListener (&log);
        for (const auto& s : c.states)
            handOver (s);
        playBlocks (p, c.blocksBeforePrepare);
        p.prepareToPlay (48000.0, 64);
        EXPECT_EQ (p.getLatencySamples(), c.atPrepare);

        for (const auto& s : c.afterActivation)
            handOver (s);
        playBlocks (p, 40);
        EXPECT_EQ (p.getLatencySamples(), c.applied);
        EXPECT_EQ (log.seen, c.announced);
        p.removeListener (&log);
    }
}
