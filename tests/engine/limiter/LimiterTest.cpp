#include "engine/limiter/QvLimiter.h"
#include <gtest/gtest.h>
#include <random>

namespace
{
    const float ceiling = std::pow (10.0f, -0.1f / 20.0f);

    /** A limiter set up as the main engine sets it up, reset after the ceiling so it starts neutral. */
    struct Limiter
    {
        explicit Limiter (double rate = 44100.0, juce::uint32 channels = 2)
        {
            limiter.prepare ({ rate, 512, channels });
            limiter.setAttackTime (0.001f);
            limiter.setReleaseTime (0.01f);
            limiter.setCeilingDb (-0.1f);
            limiter.reset();
        }

        /** Runs the buffer through in blocks of blockSize, in place. */
        void run (juce::AudioBuffer<float>& buffer, int blockSize = 128)
        {
            for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
            {
                juce::dsp::AudioBlock<float> block (buffer);
                auto part = block.getSubBlock ((size_t) start, (size_t) std::min (blockSize, buffer.getNumSamples() - start));
                limiter.process (juce::dsp::ProcessContextReplacing<float> (part));
            }
        }

        QvLimiter limiter;
    };

    float peakOf (const juce::AudioBuffer<float>& b)
    {
        float peak = 0.0f;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            peak = std::max (peak, b.getMagnitude (ch, 0, b.getNumSamples()));
        return peak;
    }
}

TEST (LimiterEnvelopes, Coefficients)
{
    struct Case { float time, rate, fast, natural; };
    const Case cases[] = {
        { 0.001f, 44100.0f, 0.90084f, (float) std::exp (-1.0 / 44.1) },
        { 0.001f, 48000.0f, 0.90852f, (float) std::exp (-1.0 / 48.0) },
        { 0.01f,  44100.0f, 0.98961f, (float) std::exp (-1.0 / 441.0) },
        { std::numeric_limits<float>::quiet_NaN(), 44100.0f, 0.009f, 0.97f },   // not a number: fixed fallbacks
    };
    for (const auto& c : cases)
    {
        QvLimiter::FastEnvelope fast;
        fast.setSampleRate (c.rate);
        fast.setTime (c.time);
        EXPECT_NEAR (fast.getCoefficient(), c.fast, 1e-5f) << c.time << " " << c.rate;

        EnvDetectorForLimiter natural (c.time, c.rate);
        EXPECT_NEAR (natural.getCoefficient(), c.natural, 1e-6f) << c.time << " " << c.rate;
    }

    EnvDetectorForLimiter noRate (0.001f, 0.0f);
    EXPECT_EQ (noRate.getSampleRate(), 44100.0f);
}

TEST (Limiter, LookAheadFollowsTheAttackTimeAtEachRate)
{
    struct Case { double rate; float attack; int lookAhead; };
    const Case cases[] = { { 44100.0, 0.001f, 44 }, { 48000.0, 0.001f, 48 }, { 96000.0, 0.001f, 96 },
                           { 44100.0, 0.0f, 1 }, { 44100.0, 0.5f, 1023 } };   // kept inside the ring
    for (const auto& c : cases)
    {
        QvLimiter l;
        l.prepare ({ c.rate, 512, 2 });
        l.setAttackTime (c.attack);
        EXPECT_EQ (l.getLookAhead(), c.lookAhead) << c.rate << " " << c.attack;
    }

    // A new rate remakes the coefficients; the look-ahead waits for the attack time.
    Limiter l (44100.0);
    l.limiter.prepare ({ 48000.0, 512, 2 });
    EXPECT_EQ (l.limiter.getLookAhead(), 44);
    EXPECT_NEAR (l.limiter.getAttackCoefficient(), 0.90852f, 1e-5f);
    l.limiter.setAttackTime (0.001f);
    EXPECT_EQ (l.limiter.getLookAhead(), 48);
}

TEST (Limiter, BelowTheCeilingTheOutputIsTheDelayedInput)
{
    for (const juce::uint32 channels : { 1u, 2u })
    {
        Limiter l (48000.0, channels);
        std::mt19937 rng (7);
        std::uniform_real_distribution<float> dist (-0.98f, 0.98f);
        juce::AudioBuffer<float> in ((int) channels, 3000);
        for (int ch = 0; ch < in.getNumChannels(); ++ch)
            for (int i = 0; i < in.getNumSamples(); ++i)
                in.setSample (ch, i, dist (rng));

        auto out = in;
        l.run (out, 100);
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (ch, i), i < 48 ? 0.0f : in.getSample (ch, i - 48)) << ch << " " << i;
    }
}

TEST (Limiter, AfterPrepareTheEnvelopeReleasesFromThePreviousCeiling)
{
    // With the ceiling set after prepare, the reset inside prepare leaves the envelope at the ceiling of
    // construction (1.0), which then releases to -0.1 dB with the 10 ms release.
    QvLimiter l;
    l.prepare ({ 44100.0, 512, 2 });
    l.setAttackTime (0.001f);
    l.setReleaseTime (0.01f);
    l.setCeilingDb (-0.1f);

    juce::AudioBuffer<float> b (2, 1000);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), 0.5f, b.getNumSamples());
    juce::dsp::AudioBlock<float> block (b);
    l.process (juce::dsp::ProcessContextReplacing<float> (block));

    const double c = std::pow (10.0, -0.005), release = std::pow (0.01, 1.0 / 441.0);
    for (int i = 0; i < b.getNumSamples(); ++i)
    {
        const double envelope = c + (1.0 - c) * std::pow (release, i + 1);
        const double expected = i < 44 ? 0.0 : 0.5 * c / envelope;
        ASSERT_NEAR (b.getSample (0, i), expected, 1e-5) << i;   // float envelope
        ASSERT_EQ (b.getSample (1, i), b.getSample (0, i));
    }
}

TEST (Limiter, SinglePeakLeavesAfterTheLookAheadAtTheCeiling)
{
    Limiter l;
    juce::AudioBuffer<float> b (2, 400);
    b.clear();
    b.setSample (0, 100, 1.0f);
    b.setSample (1, 100, -1.0f);
    l.run (b);

    EXPECT_EQ (b.getSample (0, 143), 0.0f);
    EXPECT_LT (b.getSample (0, 144), 1.0f);
    EXPECT_NEAR (b.getSample (0, 144), ceiling, 2e-4f);
    EXPECT_EQ (b.getSample (1, 144), -b.getSample (0, 144));
}

TEST (Limiter, ClosePeaksNeverPassTheCeilingByMoreThanTheAttackOvershoot)
{
    // The attack covers 99 % of a step within the look-ahead, so no output may exceed ceiling / 0.99.
    const float limit = ceiling / 0.99f;

    struct Case { float first, second; int gap; };
    const Case cases[] = { { 2.0f, 1.9f, 30 }, { 2.0f, 1.98f, 43 }, { 4.0f, 3.5f, 44 }, { 1.5f, 1.45f, 10 },
                           { 8.0f, 7.9f, 40 }, { 1.2f, 1.1f, 20 } };
    for (const double rate : { 44100.0, 96000.0 })
    {
        for (const auto& c : cases)
        {
            Limiter l (rate);
            juce::AudioBuffer<float> b (2, 2000);
            b.clear();
            b.setSample (0, 500, c.first);
            b.setSample (1, 500 + c.gap, -c.second);
            l.run (b, 64);
            EXPECT_LE (peakOf (b), limit) << rate << " " << c.first << " " << c.second << " " << c.gap;
        }

        // Dense random bursts well above the ceiling.
        Limiter l (rate);
        std::mt19937 rng (11);
        std::uniform_real_distribution<float> dist (-6.0f, 6.0f);
        juce::AudioBuffer<float> b (2, 20000);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, (i / 500) % 2 == 0 ? dist (rng) * (float) ((i * 7 + ch) % 13 == 0) : 0.1f);
        l.run (b, 333);
        EXPECT_LE (peakOf (b), limit) << rate;
    }
}

TEST (Limiter, AfterAPeakItComesToRestAndPassesTheDelayedInputExactly)
{
    // The envelope releases onto the ceiling itself, not a few rounding steps above it; non-finite samples
    // (not a number counts as silence, infinity as the largest level) do not stick in it either.
    struct Case { const char* name; float peak; int length; };
    const Case cases[] = {
        { "one loud sample", 2.0f, 1 },
        { "a loud stretch", 3.0f, 2000 },
        { "infinity", std::numeric_limits<float>::infinity(), 1 },
        { "not a number", std::numeric_limits<float>::quiet_NaN(), 1 },
    };
    for (const auto& c : cases)
    {
        Limiter l;
        juce::AudioBuffer<float> b (2, 44100);
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f));
        b.copyFrom (1, 0, b, 0, 0, b.getNumSamples());
        const auto in = b;
        for (int i = 1000; i < 1000 + c.length; ++i)
            b.setSample (0, i, c.peak);
        l.run (b);

        for (int i = 22050; i < b.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (b.getSample (ch, i), in.getSample (ch, i - 44)) << c.name << " " << ch << " " << i;
        EXPECT_TRUE (l.limiter.restedInLastBlock()) << c.name;
    }
}

TEST (Limiter, BlockSizeDoesNotChangeTheResult)
{
    // Quiet stretches (the limiter rests on the ceiling), loud ones and a block longer than the ring:
    // sample by sample and in blocks of any size the output is the same.
    juce::AudioBuffer<float> in (2, 12000);
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < in.getNumSamples(); ++i)
            in.setSample (ch, i, dist (rng) * ((i / 2500) % 2 == 0 ? 0.5f : 1.6f));

    auto reference = in;
    Limiter bySample (48000.0);
    bySample.limiter.prepare ({ 48000.0, 3000, 2 });
    bySample.limiter.reset();
    bySample.run (reference, 1);

    for (const int blockSize : { 47, 1024, 3000 })
    {
        auto out = in;
        Limiter l (48000.0);
        l.limiter.prepare ({ 48000.0, 3000, 2 });
        l.limiter.reset();
        l.run (out, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (ch, i), reference.getSample (ch, i)) << blockSize << " " << ch << " " << i;
    }
}
