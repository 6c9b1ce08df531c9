// Parameter changes from another thread while the audio thread runs: values cross only through the
// blocks' atomics (this test is meant to run clean under ThreadSanitizer as well).
#include "support/EngineValues.h"
#include "support/MessagePump.h"
#include <optional>
#include <thread>

namespace
{
    /** Changes id as a host does, through its parameter (normalised): the blocks read the bypass from it,
        and the audio thread routes every other one to its block before its next block. */
    void change (QvtesselAudioProcessor& p, const juce::String& id, float value)
    {
        p.getValueTreeState().getParameter (id)->setValueNotifyingHost (value);
    }
}

TEST (ConcurrentParameters, AutomationThreadWhileAudioRuns)
{
    QvtesselAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    // The audio thread runs a steady 0.1 through the processor and keeps its latest output.
    std::atomic<bool> running { true };
    std::atomic<int> blocksDone { 0 };
    std::atomic<bool> outOfRange { false };
    juce::AudioBuffer<float> lastOutput (3, 256);
    std::thread audio ([&]
    {
        juce::MidiBuffer midi;
        while (running.load())
        {
            for (int ch = 0; ch < 3; ++ch)
                juce::FloatVectorOperations::fill (lastOutput.getWritePointer (ch), 0.1f, 256);
            processor.processBlock (lastOutput, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    if (! (std::abs (lastOutput.getSample (ch, i)) <= 20.0f))
                        outOfRange.store (true);
            ++blocksDone;
        }
    });

    // 406 rounds of values 0, 1/6 .. 1: the last round sets every ID to 1, bypass included.
    const char* ids[] = { "simpl_timel", "simpl_fb", "simpl_pingpong", "simpl_timerng", "eq_onoff", "eq_low_gain",
                          "amp_pan", "ducker_onoff", "ducker_sc", "master_mix", "master_lim", "master_byp",
                          "simpl_fb_moddep1", "simpl_fb_modsrc1" };
    std::thread automation ([&]
    {
        for (int round = 0; round < 406; ++round)
            for (const char* id : ids)
                change (processor, id, (float) (round % 7) / 6.0f);
    });

    automation.join();
    qvtest::dispatchPendingMessages();

    // Blocks that start after the last change see every last value: bypassed, the output is the input.
    const int changesDone = blocksDone.load();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) qvtest::waitBoundMs;
    while (blocksDone.load() < changesDone + 3 && juce::Time::getMillisecondCounter() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    running.store (false);
    audio.join();

    EXPECT_FALSE (outOfRange.load()) << "a sample beyond the +-20 clip, or not finite";
    ASSERT_GE (blocksDone.load(), changesDone + 3) << "the audio thread stalled";
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (lastOutput.getSample (ch, i), 0.1f) << ch << " " << i;

    // Every last value arrived where a single thread puts it.
    QvtesselAudioProcessor twin;
    for (const char* id : ids)
    {
        change (twin, id, 1.0f);
        qvtest::takeChanges (twin);
        const auto expected = qvtest::engineValue (twin, id);
        ASSERT_TRUE (expected.has_value()) << id;
        EXPECT_EQ (qvtest::engineValue (processor, id), expected) << id;
    }
}
