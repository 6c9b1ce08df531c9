// A bypassed track stays in time: while bypassed, the output is the input delayed by the latency the
// processor runs with and reports to the host (the limiter's look-ahead while it is on), sample for
// sample, whatever the block sizes, whenever the bypass or the limiter switches.
#include "support/LatencyLog.h"
#include "support/ProcessorFixture.h"
#include <functional>

namespace
{
    /** Values that differ from sample to sample and between the channels, so an output a sample off shows. */
    juce::AudioBuffer<float> noise (int samples)
    {
        juce::Random random (43);
        juce::AudioBuffer<float> b (3, samples);
        for (int ch = 0; ch < 3; ++ch)
            for (int i = 0; i < samples; ++i)
                b.setSample (ch, i, random.nextFloat() - 0.5f);
        return b;
    }

    struct Played
    {
        juce::AudioBuffer<float> output;
        std::vector<int> latency;       // each sample's block ran with
        std::vector<int> reported;      // the host was told after each sample's block, by the next tick
        std::vector<char> bypassed;     // the bypass of each sample's block
    };

    /** Plays input in blocks whose sizes cycle through sizes, with a listener attached as a host's
        wrapper attaches one and the message thread's tick run after each block; beforeBlock gets each
        block's number. */
    Played play (QvtesselAudioProcessor& p, const juce::AudioBuffer<float>& input, const std::vector<int>& sizes,
                 const std::function<void (int)>& beforeBlock)
    {
        const auto n = (size_t) input.getNumSamples();
        Played played { input, std::vector<int> (n), std::vector<int> (n), std::vector<char> (n) };
        qvtest::LatencyLog host;
        p.addListener (&host);
        juce::MidiBuffer midi;
        for (int start = 0, block = 0; start < input.getNumSamples(); ++block)
        {
            const int size = juce::jmin (sizes[(size_t) block % sizes.size()], input.getNumSamples() - start);
            beforeBlock (block);
            const bool bypassed = p.isBypassed();
            juce::AudioBuffer<float> view (played.output.getArrayOfWritePointers(), 3, start, size);
            p.processBlock (view, midi);
            std::fill_n (played.latency.begin() + start, size, p.getRunningLatency());
            std::fill_n (played.bypassed.begin() + start, size, (char) bypassed);
            qvtest::runTick (p);
            std::fill_n (played.reported.begin() + start, size, p.getLatencySamples());
            start += size;
        }
        p.removeListener (&host);
        return played;
    }

    /** Every bypassed sample is the input of its block's latency before it (silence before the first). */
    void expectDelayedInput (const Played& played, const juce::AudioBuffer<float>& input)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int t = 0; t < input.getNumSamples(); ++t)
            {
                if (! played.bypassed[(size_t) t])
                    continue;
                const int from = t - played.latency[(size_t) t];
                const float expected = from >= 0 ? input.getSample (ch, from) : 0.0f;
                ASSERT_EQ (played.output.getSample (ch, t), expected)
                    << "channel " << ch << ", sample " << t << ", latency " << played.latency[(size_t) t];
            }
    }

    void setHostParameter (QvtesselAudioProcessor& p, const char* id, bool on)
    {
        p.getValueTreeState().getParameter (id)->setValueNotifyingHost (on ? 1.0f : 0.0f);
    }

    /** Blocks shorter and longer than a look-ahead of 44 or 48, so its edges fall everywhere in them. */
    const std::vector<int> blockSizes { 1, 7, 64, 13, 512, 3, 100, 47, 49 };
}

TEST (BypassLatency, BypassedOutputIsTheInputDelayedByTheReportedLatency)
{
    struct Case { double rate; bool limiter; int latency; };
    for (const auto& c : { Case { 44100.0, true, 44 }, Case { 48000.0, true, 48 }, Case { 48000.0, false, 0 } })
    {
        SCOPED_TRACE (c.rate);
        QvtesselAudioProcessor p;
        setHostParameter (p, "master_lim", c.limiter);
        setHostParameter (p, "master_byp", true);
        p.prepareToPlay (c.rate, 512);
        ASSERT_EQ (p.getLatencySamples(), c.latency);

        const auto input = noise (4000);
        const auto played = play (p, input, blockSizes, [] (int) {});
        EXPECT_EQ (played.latency.back(), c.latency);
        EXPECT_EQ (played.reported, played.latency);
        expectDelayedInput (played, input);
    }
}

// The delay remembers what was played before a switch: a bypass switched on plays on from the input
// already played, never from stale audio or silence, and a latency that grows while bypassed takes the
// samples it now needs from the input already played.
TEST (BypassLatency, SwitchesTakeTheInputAlreadyPlayed)
{
    // Blocks 19 and 23 are 7 and 512 samples long: a switch there and back spans less, or more, than
    // the look-ahead.
    struct Switch { int block; const char* id; bool on; };
    struct Case { const char* what; std::vector<Switch> switches; std::vector<int> latencies; };
    const Case cases[] = {
        { "bypass switched with the limiter on",
          { { 0, "master_lim", true }, { 14, "master_byp", true }, { 19, "master_byp", false },
            { 20, "master_byp", true }, { 23, "master_byp", false }, { 24, "master_byp", true } },
          { 48 } },
        { "limiter switched while bypassed",
          { { 0, "master_byp", true }, { 14, "master_lim", true }, { 19, "master_lim", false },
            { 20, "master_lim", true }, { 23, "master_byp", false }, { 24, "master_byp", true } },
          { 0, 48 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QvtesselAudioProcessor p;
        p.prepareToPlay (48000.0, 512);

        size_t next = 0;
        const auto input = noise (4000);
        const auto played = play (p, input, blockSizes, [&] (int block)
        {
            for (; next < c.switches.size() && c.switches[next].block == block; ++next)
                setHostParameter (p, c.switches[next].id, c.switches[next].on);
        });
        ASSERT_EQ (next, c.switches.size());

        expectDelayedInput (played, input);
        EXPECT_EQ (played.reported, played.latency) << "the tick after a block tells the host its latency";
        for (int latency : c.latencies)
            EXPECT_NE (std::find (played.latency.begin(), played.latency.end(), latency), played.latency.end())
                << "never played at latency " << latency;
    }
}
