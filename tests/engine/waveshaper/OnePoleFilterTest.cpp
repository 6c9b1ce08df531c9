/*
 * Feeds constants, noise, an impulse and a three-channel block through a one-pole filter to check
 * settling, stability, decay and channel handling. The filter works in place and carries its state
 * from sample to sample, so each test uses new filters and sets the cutoff before processing.
 */
#include "engine/waveshaper/OnePoleFilter.h"
#include <gtest/gtest.h>

namespace
{
    // Taking the samples by value leaves the caller's input unchanged, although the filter
    // overwrites its block.
    std::vector<float> run (OnePoleFilter& f, bool highPass, std::vector<float> samples)
    {
        float* channels[] = { samples.data() };
        juce::dsp::AudioBlock<float> block (channels, 1, samples.size());
        highPass ? f.processHighPass (block) : f.processLowPass (block);
        return samples;
    }
}

TEST (OnePoleFilter, PassesAndBlocksDirectCurrent)
{
    OnePoleFilter lp, hp;
    lp.setCutoff (17000.0f, 48000.0);
    hp.setCutoff (30.0f, 48000.0);

    EXPECT_NEAR (run (lp, false, std::vector<float> (200, 1.0f)).back(), 1.0f, 1e-6f);
    // 30 Hz: time constant 5.3 ms, so after one second only single-precision residue is left.
    const auto hpOut = run (hp, true, std::vector<float> (48000, 1.0f));
    // From a zero state the low-pass part takes up just the coefficient's share of the first 1.0,
    // and the high-pass output is the rest.
    EXPECT_NEAR (hpOut.front(), 1.0f - hp.getCoefficient(), 1e-6f);
    EXPECT_NEAR (hpOut.back(), 0.0f, 1e-4f);

    const float g = std::tan (juce::MathConstants<float>::pi * 30.0f / 48000.0f);
    EXPECT_NEAR (hp.getCoefficient(), g / (1.0f + g), 1e-7f);
}

TEST (OnePoleFilter, AHighCutoffStaysStableAtLowRates)
{
    for (double rate : { 500.0, 22050.0, 32000.0, 34000.0 }) // 17 kHz is at or above Nyquist here
    {
        OnePoleFilter lp;
        // The plain tan (pi x cutoff / rate) has its pole at 34 kHz and turns negative at 32 kHz,
        // so the filter has to limit the cutoff itself.
        lp.setCutoff (17000.0f, rate);
        juce::Random random (3);
        std::vector<float> noise (20000);
        for (auto& x : noise)
            x = random.nextFloat() * 2.0f - 1.0f;

        // An unstable coefficient grows without bound within a few hundred samples.
        for (float y : run (lp, false, noise))
            ASSERT_TRUE (std::abs (y) < 4.0f) << rate;
    }
}

TEST (OnePoleFilter, DecayingStatesFlushToExactZero)
{
    OnePoleFilter lp;
    lp.setCutoff (1000.0f, 48000.0);
    std::vector<float> impulse (4000, 0.0f);
    impulse[0] = 1.0f;
    const auto out = run (lp, false, impulse);
    // Exact equality is meant: a tail that is merely tiny would fail.
    EXPECT_EQ (out.back(), 0.0f);
    EXPECT_FALSE (std::fpclassify (out[1000]) == FP_SUBNORMAL);
}

TEST (OnePoleFilter, OnlyTheFirstTwoChannelsAreFiltered)
{
    OnePoleFilter hp;
    hp.setCutoff (30.0f, 48000.0);
    std::array<std::array<float, 4>, 3> data {};
    for (auto& ch : data)
        ch.fill (1.0f);
    float* channels[] = { data[0].data(), data[1].data(), data[2].data() };
    juce::dsp::AudioBlock<float> block (channels, 3, 4);
    hp.processHighPass (block);

    // With one shared state, the second channel would start where the first ended and the two
    // would differ.
    EXPECT_LT (data[0][3], 1.0f);
    EXPECT_EQ (data[0], data[1]); // each channel keeps its own state
    EXPECT_EQ (data[2], (std::array<float, 4> { 1.0f, 1.0f, 1.0f, 1.0f }));
}
