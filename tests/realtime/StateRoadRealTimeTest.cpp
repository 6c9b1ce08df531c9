// The state road's blocks: the fade-out, the switch at silence (every parameter routed to the engine, the
// bypass and the limiter's latency taken, the echoes cleared) and the fade-in, in real time and offline,
// with the doors on a host's thread while the blocks play and the message thread never coming. No block on
// the way allocates, makes a call that may wait or enters the kernel.
#include "RealTimeCounts.h"
#include "support/HeldDoor.h"
#include "support/ProcessorFixture.h"
#include <cmath>
#include <thread>

TEST (RealTime, TheStateRoadTakesNoLockAndAllocatesNothing)
{
    for (const bool offline : { false, true })
    {
        SCOPED_TRACE (offline ? "offline" : "real time");
        QvtesselAudioProcessor processor;
        processor.setNonRealtime (offline);
        processor.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (3, 512);
        juce::MidiBuffer midi;
        qvtest::Counts blocks;
        int played = 0;
        const auto play = [&] (int count, int samples)
        {
            for (int b = 0; b < count; ++b, ++played)
            {
                juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 3, 0, samples);
                for (int ch = 0; ch < view.getNumChannels(); ++ch)
                    for (int s = 0; s < samples; ++s)
                        view.setSample (ch, s, 0.3f * std::sin (0.01f * (float) (s + 512 * played)));
                blocks += qvtest::counted ([&] { processor.processBlock (view, midi); });
            }
        };

        play (4, 512);   // the host plays
        for (int load = 0; load < 6; ++load)
        {
            // States that switch the limiter (so the latency) and the bypass, their door on a host's thread
            // while the blocks play, in blocks of 512 and of 100 (a switch within a block's slice).
            auto next = std::make_unique<juce::XmlElement> (processor.createStateXml());
            next->setAttribute ("presetName", "Load " + juce::String (load));
            next->setAttribute ("simpl_fb", 0.1 * load);
            next->setAttribute ("master_lim", load % 2);
            next->setAttribute ("master_byp", (load / 2) % 2);
            std::thread door ([&] { EXPECT_TRUE (processor.setPendingState (std::move (next)).wasOk()); });
            play (2, load % 3 == 0 ? 100 : 512);
            door.join();
            play (8, 512);
            EXPECT_FALSE (processor.isSoundAhead()) << load;
            EXPECT_EQ (processor.getRunningLatency(), load % 2 == 0 ? 0 : processor.getMainEngine().getLimiterLookAhead());
            EXPECT_EQ (processor.isBypassed(), (load / 2) % 2 == 1);
        }
        EXPECT_TRUE (processor.isStatePending()) << "the message thread never came";

        EXPECT_EQ (blocks.allocations, 0u);
        EXPECT_EQ (blocks.locks, 0u);
        EXPECT_EQ (blocks.systemCalls, 0u);
    }
}

// The silence held for a door still storing (on a host's thread) until it closes, the switch then, and an
// audio editor's next render from the start of its timeline: the stream before cleared and a state
// switched to at once, at full gain. No block on the way allocates, makes a call that may wait or enters
// the kernel.
TEST (RealTime, TheWaitForADoorAndANewStreamTakeNoLockAndAllocateNothing)
{
    QvtesselAudioProcessor processor;
    qvtest::Timeline timeline;
    processor.setPlayHead (&timeline);
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (3, 512);
    juce::MidiBuffer midi;
    qvtest::Counts blocks;
    const auto play = [&] (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            for (int ch = 0; ch < 3; ++ch)
                for (int s = 0; s < 512; ++s)
                    buffer.setSample (ch, s, 0.3f * std::sin (0.01f * (float) (s + timeline.position)));
            blocks += qvtest::counted ([&] { processor.processBlock (buffer, midi); });
            timeline.position += 512;
        }
    };
    const auto state = [&processor] (double feedback)
    {
        auto next = std::make_unique<juce::XmlElement> (processor.createStateXml());
        next->setAttribute ("simpl_fb", feedback);
        next->setAttribute ("amp_vol", feedback);
        next->setAttribute ("master_lim", feedback > 0.5 ? 1 : 0);
        return next;
    };

    play (4);
    {
        qvtest::HeldDoor held (processor, "amp_vol");
        ASSERT_TRUE (processor.setPendingState (state (0.2)).wasOk());
        ASSERT_TRUE (held.enter (state (0.7)));
        play (6);
        EXPECT_TRUE (processor.isSoundAhead()) << "waiting for the door";
        held.letGo();
        held.door.join();
        play (12);
        EXPECT_FALSE (processor.isSoundAhead());
    }

    processor.prepareToPlay (48000.0, 512);
    ASSERT_TRUE (processor.setPendingState (state (0.4)).wasOk());
    timeline.position = 0;
    play (4);
    EXPECT_FALSE (processor.isSoundAhead());
    EXPECT_EQ (processor.getOutputRamp().getCurrentValue(), 1.0f) << "switched at once";

    EXPECT_EQ (blocks.allocations, 0u);
    EXPECT_EQ (blocks.locks, 0u);
    EXPECT_EQ (blocks.systemCalls, 0u);
}
