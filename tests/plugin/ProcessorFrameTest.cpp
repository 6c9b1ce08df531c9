/*
 * Runs the audio processor through the calls a host makes and checks what comes back: buses,
 * bypass, latency, block sizes and meters. Each test gets a new processor from the Frame fixture,
 * prepares it with a rate and block size, and plays a buffer that is overwritten in place. With
 * bypass on, the expected output is simply the input, so a difference comes from the frame around
 * the effects. Default buffers carry main left, main right and side chain, in that order.
 */
#include "support/ProcessorFixture.h"
#include "support/MessagePump.h"

using qvtest::runBlocks;
using qvtest::constantBuffer;
using qvtest::runTick;

namespace
{
    struct Frame : ::testing::Test
    {
        QvtesselAudioProcessor processor;

        void prepare (double rate, int block)
        {
            processor.prepareToPlay (rate, block);
        }

        void bypass (bool on) { processor.getBypassParameter()->setValueNotifyingHost (on ? 1.0f : 0.0f); }
    };

    using Layout = juce::AudioProcessor::BusesLayout;

    // The side chain is the last argument but the second input bus. Bus order decides channel
    // order in the buffer, so the main input must be added first; with stereo in, the side chain
    // then lands on channel 2.
    Layout makeLayout (juce::AudioChannelSet in, juce::AudioChannelSet out, juce::AudioChannelSet side)
    {
        Layout l;
        l.inputBuses.add (in);
        l.inputBuses.add (side);
        l.outputBuses.add (out);
        return l;
    }
}

TEST_F (Frame, IdentityAndBuses)
{
    EXPECT_EQ (processor.getName(), "QV-Tessel_free");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());

    // ASSERT, not EXPECT: getBus gives a null pointer for a missing bus, and the lines below call
    // through it.
    ASSERT_EQ (processor.getBusCount (true), 2);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getChannelCountOfBus (true, 0), 2);
    EXPECT_EQ (processor.getChannelCountOfBus (true, 1), 1);
    EXPECT_EQ (processor.getChannelCountOfBus (false, 0), 2);
}

TEST_F (Frame, SupportedLayouts)
{
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();
    const auto none = juce::AudioChannelSet::disabled(), three = juce::AudioChannelSet::createLCR();
    struct Case { juce::AudioChannelSet in, out, side; bool supported; };
    // The output must be stereo, the main input mono or stereo, and the side chain may be mono,
    // stereo or off. Each rejected row breaks one of these rules only, so a failure points at the
    // rule.
    const Case cases[] = {
        { stereo, stereo, mono, true }, { mono, stereo, mono, true }, { stereo, stereo, none, true },
        { stereo, stereo, stereo, true }, { stereo, mono, mono, false }, { three, stereo, mono, false },
        { none, stereo, mono, false }, { stereo, three, mono, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (makeLayout (c.in, c.out, c.side)), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription() << " sc " << c.side.getDescription();
}

TEST_F (Frame, BypassGivesTheInputAndClipsAtTwenty)
{
    prepare (44100.0, 256);
    bypass (true);

    auto buffer = constantBuffer (3, 1024, 0.0f);
    for (int i = 0; i < 1024; ++i)
    {
        buffer.setSample (0, i, 0.3f * std::sin ((float) i * 0.01f));
        buffer.setSample (1, i, i % 2 == 0 ? 25.0f : -25.0f);
        buffer.setSample (2, i, 0.9f); // side chain
    }
    const auto input = buffer;
    runBlocks (processor, buffer, 256);

    for (int i = 0; i < 1024; ++i)
    {
        ASSERT_FLOAT_EQ (buffer.getSample (0, i), input.getSample (0, i)) << i;
        ASSERT_EQ (buffer.getSample (1, i), i % 2 == 0 ? 20.0f : -20.0f) << i;
    }
}

TEST_F (Frame, MonoInputWithSideChainFeedsBothChannels)
{
    const auto mono = juce::AudioChannelSet::mono();
    ASSERT_TRUE (processor.setBusesLayout (makeLayout (mono, juce::AudioChannelSet::stereo(), mono)));
    prepare (48000.0, 128);
    bypass (true);

    // Buffer channel 0 is the mono input, channel 1 the side chain (and main output channel 1).
    auto buffer = constantBuffer (2, 512, 0.0f);
    for (int i = 0; i < 512; ++i)
    {
        buffer.setSample (0, i, 0.001f * (float) i);
        // The constant -0.7 lies outside the 0 to 0.511 ramp, so a side chain sample left in
        // channel 1 shows at once. The mono input has to be written over it.
        buffer.setSample (1, i, -0.7f);
    }
    runBlocks (processor, buffer, 128);

    for (int i = 0; i < 512; ++i)
    {
        ASSERT_FLOAT_EQ (buffer.getSample (0, i), 0.001f * (float) i);
        ASSERT_FLOAT_EQ (buffer.getSample (1, i), 0.001f * (float) i) << "side chain leaked into the output";
    }
}

TEST_F (Frame, OutputRampLengthFollowsTheSampleRate)
{
    // 30 ms as a single-precision constant: floor(0.03f * rate) steps, out and back in.
    struct Case { double rate; int steps; };
    // The single-precision constant is a little below 0.03, so 48000 gives about 1439.99997 and
    // floors to 1439. The product has to be taken in double: in float it would round to 1440
    // before the floor.
    for (const auto& c : { Case { 48000.0, 1439 }, Case { 44100.0, 1322 }, Case { 96000.0, 2879 } })
    {
        prepare (c.rate, 4096);
        bypass (true);
        auto before = constantBuffer (3, 16, 1.0f);
        runBlocks (processor, before, 16);   // bypassed: a state on its way keeps what the blocks did
        auto next = std::make_unique<juce::XmlElement> (processor.createStateXml());
        next->setAttribute ("presetName", "At " + juce::String (c.rate));   // not the state held
        processor.setPendingState (std::move (next));

        // Out to silence and, switched there, straight back in.
        auto out = constantBuffer (3, 8192, 1.0f);
        runBlocks (processor, out, 4096);
        // The input is 1 throughout, so the output is the gain itself, and sample i on the way out
        // holds 1 - (i + 1) / steps. At 48000 Hz silence falls on sample 1438 and full level
        // returns at 2877. At 96000 Hz it returns at 5757, in the second 4096-sample block, so the
        // ramp must carry on over a block border.
        EXPECT_NEAR (out.getSample (0, 0), 1.0f - 1.0f / (float) c.steps, 1e-6f);
        EXPECT_GT (out.getSample (0, c.steps - 2), 0.0f) << c.rate;
        EXPECT_EQ (out.getSample (0, c.steps - 1), 0.0f) << c.rate;
        EXPECT_NEAR (out.getSample (0, c.steps), 1.0f / (float) c.steps, 1e-6f);
        EXPECT_LT (out.getSample (0, 2 * c.steps - 2), 1.0f) << c.rate;
        EXPECT_EQ (out.getSample (0, 2 * c.steps - 1), 1.0f) << c.rate;
    }
}

TEST_F (Frame, LatencyIsTakenAtTheNextBlockAndReportedAtPrepareAndAtTheNextTick)
{
    auto block = constantBuffer (3, 32, 0.0f);
    auto limiter = [this] (bool on) { processor.getMainEngine().parameterChanged ("master_lim", on ? 1.0f : 0.0f); };

    prepare (44100.0, 32);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    runBlocks (processor, block, 32);
    runTick (processor);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    // Each switch is taken at the next block, however many blocks have run since the last; the host
    // hears of it from the message thread's tick, never from the block.
    for (int played : { 0, 1, 255, 300 })
    {
        for (int i = 0; i < played; ++i)
            runBlocks (processor, block, 32);
        for (const auto& [on, latency] : { std::pair { true, 44 }, { false, 0 } })
        {
            // What the host was last told. Switching on, this stays 0 while the running latency is
            // already 44, until the tick; switching off, it stays 44 until the tick.
            const int told = processor.getLatencySamples();
            limiter (on);
            runBlocks (processor, block, 32);
            EXPECT_EQ (processor.getRunningLatency(), latency) << "after " << played << " blocks";
            EXPECT_EQ (processor.getLatencySamples(), told) << "told by the block itself";
            runTick (processor);
            EXPECT_EQ (processor.getLatencySamples(), latency) << "after " << played << " blocks";
        }
    }

    // Hosts read the latency on activation: prepareToPlay reports the look-ahead at the new rate itself.
    limiter (true);
    struct Case { double rate; int lookAhead; };
    // The look-ahead is one millisecond in whole samples: 44.1 at 44100 Hz gives 44. No block has
    // run since the limiter was switched on, so the first prepare must take the switch as well as
    // the new rate.
    for (const auto& c : { Case { 48000.0, 48 }, Case { 96000.0, 96 }, Case { 44100.0, 44 } })
    {
        prepare (c.rate, 32);
        EXPECT_EQ (processor.getLatencySamples(), c.lookAhead) << c.rate;
        EXPECT_EQ (processor.getRunningLatency(), c.lookAhead) << c.rate;
        runBlocks (processor, block, 32);
        runTick (processor);
        EXPECT_EQ (processor.getLatencySamples(), c.lookAhead) << c.rate;
    }
}

TEST_F (Frame, DryBufferOnlyGrows)
{
    prepare (48000.0, 512);
    EXPECT_EQ (processor.getDryBuffer().getNumSamples(), 512);
    EXPECT_EQ (processor.getDryBuffer().getNumChannels(), 2);
    // The smaller size must not shrink the buffer; only the rise to 1024 changes it.
    prepare (48000.0, 256);
    EXPECT_EQ (processor.getDryBuffer().getNumSamples(), 512);
    prepare (48000.0, 1024);
    EXPECT_EQ (processor.getDryBuffer().getNumSamples(), 1024);
    EXPECT_EQ (processor.getProcessSpec().maximumBlockSize, 1024u);
}

TEST_F (Frame, NegativeBlockSizeKeepsThePreparedSize)
{
    prepare (48000.0, 256);
    // A block size of -1 changes neither the spec nor the dry buffer. The run afterwards shows
    // that blocks of the earlier size still play, down to the last sample.
    prepare (48000.0, -1);
    EXPECT_EQ (processor.getProcessSpec().maximumBlockSize, 256u);
    EXPECT_EQ (processor.getDryBuffer().getNumSamples(), 256);

    bypass (true);
    auto buffer = constantBuffer (3, 256, 0.25f);
    runBlocks (processor, buffer, 256);
    EXPECT_EQ (buffer.getSample (1, 255), 0.25f);
}

TEST_F (Frame, OversizeHostBlockRunsInSlices)
{
    prepare (44100.0, 64);
    bypass (true);
    auto buffer = constantBuffer (3, 1000, 0.0f);
    // Every sample has its own value, so a slice lost, repeated or written at the wrong offset
    // shows. Slices of 64 also leave a rest: 15 of them cover 960 samples and 40 remain.
    for (int i = 0; i < 1000; ++i)
        buffer.setSample (0, i, (float) i / 1000.0f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi); // one 1000-sample block, prepared for 64

    for (int i = 0; i < 1000; ++i)
        ASSERT_FLOAT_EQ (buffer.getSample (0, i), (float) i / 1000.0f) << i;
}

TEST_F (Frame, MetersReceiveTheOutput)
{
    prepare (44100.0, 128);
    bypass (true);
    auto buffer = constantBuffer (3, 128, 0.0f);
    buffer.setSample (0, 5, 0.5f);
    buffer.setSample (1, 7, -0.25f);
    runBlocks (processor, buffer, 128);

    float points[256];
    // A return of 128, with room for 256, means one point per sample of the block. ASSERT, since
    // points is not initialised and must not be read past that count.
    ASSERT_EQ (processor.getOutputMeter (0).copyPoints (points, 256), 128);
    EXPECT_EQ (points[5], 0.5f);
    ASSERT_EQ (processor.getOutputMeter (1).copyPoints (points, 256), 128);
    EXPECT_EQ (points[7], -0.25f);
}
