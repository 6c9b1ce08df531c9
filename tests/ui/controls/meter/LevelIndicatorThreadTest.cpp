// Meant to run clean under ThreadSanitizer: the lamp follows the processor's input-level value while the
// audio thread produces the level and the processor's relay publishes it on the message thread.
#include "ui/controls/meter/LevelIndicator.h"
#include "plugin/PluginProcessor.h"
#include "MeterTestSupport.h"
#include <gtest/gtest.h>
#include <thread>

TEST (LevelLampThread, FollowsTheProcessorsRelayWithAudioRunning)
{
    QvtesselAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (3, 256);
        juce::MidiBuffer midi;
        while (running.load())
        {
            for (int ch = 0; ch < 3; ++ch)
                juce::FloatVectorOperations::fill (block.getWritePointer (ch), 0.5f, 256);
            processor.processBlock (block, midi);
            std::this_thread::yield();
        }
    });

    {
        LevelIndicator lamp (processor.getInputLevelValue());
        lamp.setSize (40, 40);

        // The lamp's own ticks pick the level up: it stops being dark and matches the published level.
        const bool lit = qvtest::pumpUntil ([&]
        {
            const double level = processor.getInputLevelValue().getValue();
            return level > 0.0 && lamp.getLampColour() == LevelIndicator::colourForLevel ((float) level);
        });
        EXPECT_TRUE (lit);

        for (int i = 0; i < 10; ++i)
        {
            qvtest::snapshotOf (lamp);
            qvtest::pumpUntilTimersDue (LevelIndicator::tickIntervalMs);
        }
    }

    running.store (false);
    audio.join();
    processor.releaseResources();
}
