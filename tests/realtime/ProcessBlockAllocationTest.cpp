// processBlock must not allocate, wait for another thread or enter the kernel: a scripted session of
// automation, switches, transport and block sizes, with what every block does on the audio thread counted.
#include "RealTimeCounts.h"
#include "support/ProcessorFixture.h"

namespace
{
    struct TogglingPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (playing);
            info.setPpqPosition (ppq);
            info.setIsLooping (true);
            info.setLoopPoints (LoopPoints { 0.0, 8.0 });
            return info;
        }
        double bpm = 120.0, ppq = 0.0;
        bool playing = false;
    };

    /** Runs one block of the given size and returns what it did that the audio thread must not: allocations,
        calls that may wait, calls into the kernel, in all. */
    size_t countedBlock (QvtesselAudioProcessor& p, juce::AudioBuffer<float>& storage, int numSamples)
    {
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), storage.getNumChannels(), 0, numSamples);
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < numSamples; ++i)
                block.setSample (ch, i, 0.5f * std::sin ((float) (i + ch) * 0.03f));
        juce::MidiBuffer midi;

        const auto counts = qvtest::counted ([&] { p.processBlock (block, midi); });
        return counts.allocations + counts.locks + counts.systemCalls;
    }

    /** Moves every host parameter to a new value, as automation between blocks does. */
    void automateAll (QvtesselAudioProcessor& p, int step)
    {
        for (int i = 0; i < p.getParameters().size(); ++i)
        {
            auto* param = p.getParameters()[i];
            param->setValueNotifyingHost (std::fmod (0.37f * (float) (step + i), 1.0f));
        }
    }
}

TEST (RealTime, ProcessBlockAllocatesNothing)
{
    QvtesselAudioProcessor processor;
    TogglingPlayHead playHead;
    processor.setPlayHead (&playHead);

    juce::AudioBuffer<float> storage (3, 8192);
    const int blockSizes[] = { 1, 2, 7, 32, 64, 100, 128, 256, 511, 512, 1024, 2048, 4096 };

    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        processor.prepareToPlay (rate, 4096);
        int step = 0;

        for (int size : blockSizes)
        {
            for (int repeat = 0; repeat < 3; ++repeat, ++step)
            {
                automateAll (processor, step);
                qvtest::setRaw (processor, "master_lim", (float) (step % 2));
                processor.getBypassParameter()->setValue ((float) ((step / 2) % 2));
                playHead.playing = (step % 3) != 0; // starts and stops the transport
                playHead.ppq += 0.5;
                if (step % 5 == 0)
                    processor.getDelayParams().bufferClearRequest.store (true);
                if (step % 5 == 2)
                    processor.getDelayParams().fadeInClearRequest.store (true);
                // The state road between blocks: a door, whose sound the blocks fade out, switch and fade in.
                if (step % 7 == 0)
                {
                    auto next = std::make_unique<juce::XmlElement> (processor.createStateXml());
                    next->setAttribute ("presetName", "Step " + juce::String (step));
                    processor.setPendingState (std::move (next));
                }

                EXPECT_EQ (countedBlock (processor, storage, size), 0u) << "block " << size << " at " << rate;
            }
        }

        // A block longer than prepared runs in slices, still without allocating.
        EXPECT_EQ (countedBlock (processor, storage, 8192), 0u) << "oversize block at " << rate;

        // Bypassed with the limiter on, many short blocks in a row: the input delayed by the look-ahead.
        qvtest::setRaw (processor, "master_lim", 1.0f);
        processor.getBypassParameter()->setValue (1.0f);
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ (countedBlock (processor, storage, 16), 0u);
    }

    // Side chain off and on again.
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (1) = juce::AudioChannelSet::disabled();
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> noSide (2, 512);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (countedBlock (processor, noSide, 512), 0u);

    layout.inputBuses.getReference (1) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (48000.0, 512);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (countedBlock (processor, storage, 512), 0u);

    processor.setPlayHead (nullptr);
}

TEST (RealTime, CounterSeesAllocations)
{
    static void* volatile sink = nullptr; // keeps the compiler from eliding the pairs
    qvtest::AllocationScope scope;
    sink = new int (3);
    delete static_cast<int*> (sink);
    sink = std::malloc (16);
    std::free (sink);
    EXPECT_EQ (scope.count(), 2u);
}
