// The delay lines clear without being written: what they give back from before a clear is silence, so a
// delay whose ring is full of old echoes sounds, from a clear on, exactly as a fresh one, in every path
// (a settled block read at once, a block read sample by sample, gliding times, one channel, the fast paths
// off) and once the ring has been written round.
#include "DelayRig.h"

using qvtest::DelayRig;

namespace
{
    constexpr double rate = 44100.0;

    /** Noise in every channel for the first burst samples, then silence. */
    juce::AudioBuffer<float> burstThenSilence (int channels, int samples, int burst, int seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> b (channels, samples);
        b.clear();
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < burst; ++i)
                b.setSample (ch, i, random.nextFloat() - 0.5f);
        return b;
    }

    /** Samples [start, start + n) of every channel of b. */
    juce::AudioBuffer<float> part (const juce::AudioBuffer<float>& b, int start, int n)
    {
        juce::AudioBuffer<float> p (b.getNumChannels(), n);
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            p.copyFrom (ch, 0, b, ch, start, n);
        return p;
    }

    /** The first frame where a and b differ in any channel, or -1. */
    int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
            for (int ch = 0; ch < a.getNumChannels(); ++ch)
                if (a.getSample (ch, i) != b.getSample (ch, i))
                    return i;
        return -1;
    }
}

TEST (SimpleDelayLineClear, AClearedRingSoundsAsAFreshOneInEveryPath)
{
    enum class Clear { afresh, fadeIn };
    const DelayRig::Settings ringing { { "simpl_timel", 0.4f }, { "simpl_fb", 0.8f } };
    const struct { const char* what; DelayRig::Settings settings; int channels, block; bool fastPaths; Clear clear; DelayRig::Settings later; } cases[] = {
        { "settled stereo, read a block at once", ringing, 2, 64, true, Clear::afresh, {} },
        { "a delay shorter than the block", { { "simpl_timel", 0.0f }, { "simpl_timerng", 0.0f }, { "simpl_fb", 0.8f } }, 2, 2048, true, Clear::afresh, {} },
        { "one channel", ringing, 1, 64, true, Clear::afresh, {} },
        { "the fast paths off", ringing, 2, 256, false, Clear::afresh, {} },
        { "a state's fade-in clear", ringing, 2, 64, true, Clear::fadeIn, {} },
        { "times gliding from a block after the clear", ringing, 2, 64, true, Clear::afresh, { { "simpl_timel", 0.9f }, { "simpl_offst", 0.8f } } },
        { "longest times, offset to the ring's end", { { "simpl_timel", 1.0f }, { "simpl_timerng", 2.0f }, { "simpl_offst", 1.0f } }, 2, 512, true,
          Clear::afresh, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DelayRig used (c.settings, c.channels, true, rate, c.block), fresh (c.settings, c.channels, false, rate, c.block);
        for (auto* rig : { &used, &fresh })
            rig->engine->setFastPathsEnabled (c.fastPaths);

        // Old echoes in every sample of the ring.
        const int ring = used.engine->getRingLength();
        used.render (burstThenSilence (c.channels, ring + 4096, ring + 4096, 1));

        // From the clear on past a whole ring, so that the reads reaching back past it end and every slot
        // is new; the later settings come a block after the clear.
        const auto input = burstThenSilence (c.channels, ring + 8192, 22050, 2);
        juce::AudioBuffer<float> out[2];
        for (auto* rig : { &used, &fresh })
        {
            if (c.clear == Clear::afresh)
                rig->engine->startAfresh();
            else
                rig->params.fadeInClearRequest.store (true);

            auto& o = out[rig == &fresh];
            o = rig->render (part (input, 0, c.block));
            rig->set (c.later);
            const auto rest = rig->render (part (input, c.block, input.getNumSamples() - c.block));
            o.setSize (c.channels, input.getNumSamples(), true);
            for (int ch = 0; ch < c.channels; ++ch)
                o.copyFrom (ch, c.block, rest, ch, 0, rest.getNumSamples());
        }

        EXPECT_GT (out[1].getMagnitude (0, out[1].getNumSamples()), 0.01f);
        EXPECT_EQ (firstDifference (out[0], out[1]), -1);
    }
}
